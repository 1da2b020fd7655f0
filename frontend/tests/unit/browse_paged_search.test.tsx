import { act, type UIEvent } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { usePagedSearch, type PagedSearch, type PageAnswer, type BrowseHit } from "../../src/components/browse";
import { setTransport } from "../../src/ipc/channel";
import { installShellDouble } from "./shell_double";
import { mount, unmountAll } from "./widgets_render";

const hit = (id: string): BrowseHit => ({ project_id: id, title: `Project ${id}`, source: "modrinth" });
const hits = (from: number, count: number) => Array.from({ length: count }, (_, index) => hit(String(from + index)));

interface Call {
  query: string;
  offset: number;
  resolve: (answer: PageAnswer) => void;
  reject: (failure: string) => void;
}

let calls: Call[];
let latest: PagedSearch;
const fetchPage = (query: string, offset: number) =>
  new Promise<PageAnswer>((resolve, reject) => calls.push({ query, offset, resolve, reject }));

function Harness({ query, resetKey = "mod:modrinth" }: { query: string; resetKey?: string }) {
  latest = usePagedSearch(fetchPage, query, resetKey);
  return null;
}

async function settle(call: Call, answer: PageAnswer | Error) {
  await act(async () => (answer instanceof Error ? call.reject(answer.message) : call.resolve(answer)));
}
const timePasses = (ms: number) => act(() => void vi.advanceTimersByTime(ms));
/** The list scrolled to 100 px above its end. */
const nearEnd = () =>
  act(() => latest.onScroll({ currentTarget: { scrollHeight: 2000, scrollTop: 1500, clientHeight: 400 } } as UIEvent<HTMLElement>));
const ids = () => latest.hits.map((entry) => entry.project_id);

beforeEach(() => {
  vi.useFakeTimers();
  calls = [];
  installShellDouble({});
});
afterEach(() => {
  unmountAll();
  setTransport(null);
  vi.useRealTimers();
});

describe("paged search", () => {
  it("debounces typing: fab then fabric within 250 ms sends one search", () => {
    const view = mount(<Harness query="fab" />);
    timePasses(200);
    view.rerender(<Harness query="fabric" />);
    timePasses(249);
    expect(calls).toHaveLength(0);
    expect(latest.loading).toBe(true);
    timePasses(1);
    expect(calls.map((call) => [call.query, call.offset])).toEqual([["fabric", 0]]);
  });

  it("searches an empty query too", () => {
    mount(<Harness query="" />);
    timePasses(250);
    expect(calls.map((call) => call.query)).toEqual([""]);
  });

  it("takes a plain list of 20 as a full page and ends on an empty next page", async () => {
    mount(<Harness query="" />);
    timePasses(250);
    await settle(calls[0], hits(0, 20));
    expect(latest).toMatchObject({ loading: false, hasMore: true });
    expect(latest.hits).toHaveLength(20);

    nearEnd();
    expect(calls[1].offset).toBe(20);
    expect(latest.loadingMore).toBe(true);
    await settle(calls[1], []);
    expect(latest).toMatchObject({ hasMore: false, loadingMore: false });
    nearEnd();
    expect(calls).toHaveLength(2);
  });

  it("takes hasMore from an object answer, and a short plain list as the last page", async () => {
    const view = mount(<Harness query="a" />);
    timePasses(250);
    await settle(calls[0], { hits: hits(0, 3), hasMore: true });
    expect(latest.hasMore).toBe(true);
    view.rerender(<Harness query="b" />);
    timePasses(250);
    await settle(calls[1], hits(0, 19));
    expect(latest.hasMore).toBe(false);
  });

  it("never shows a project twice when pages overlap", async () => {
    mount(<Harness query="" />);
    timePasses(250);
    await settle(calls[0], hits(0, 20));
    nearEnd();
    await settle(calls[1], [hit("18"), hit("19"), hit("20"), hit("20"), hit("21")]);
    expect(ids().slice(17)).toEqual(["17", "18", "19", "20", "21"]);
    expect(new Set(ids()).size).toBe(ids().length);
  });

  it("drops the answer and the failure of an older generation", async () => {
    const view = mount(<Harness query="old" />);
    timePasses(250);
    view.rerender(<Harness query="new" />);
    timePasses(250);
    await settle(calls[1], [hit("new")]);
    await settle(calls[0], [hit("old")]);
    expect(ids()).toEqual(["new"]);

    view.rerender(<Harness query="new" resetKey="shader:modrinth" />);
    timePasses(250);
    await settle(calls[1], new Error("late failure"));
    expect(latest.error).toBeNull();
    expect(latest.loading).toBe(true);
  });

  it("drops a next page that answers after a new search began", async () => {
    const view = mount(<Harness query="a" />);
    timePasses(250);
    await settle(calls[0], hits(0, 20));
    nearEnd();
    view.rerender(<Harness query="b" />);
    timePasses(250);
    await settle(calls[2], [hit("b")]);
    await settle(calls[1], hits(20, 20));
    expect(ids()).toEqual(["b"]);
  });

  it("shows a failed first page as the error and keeps a failed next page silent", async () => {
    const view = mount(<Harness query="a" />);
    timePasses(250);
    await settle(calls[0], new Error("Add a CurseForge API key in Settings to browse CurseForge content"));
    expect(latest).toMatchObject({ loading: false, error: "Add a CurseForge API key in Settings to browse CurseForge content" });

    view.rerender(<Harness query="b" />);
    expect(latest.error).toBeNull();
    timePasses(250);
    await settle(calls[1], hits(0, 20));
    nearEnd();
    await settle(calls[2], new Error("timed out"));
    expect(latest).toMatchObject({ error: null, loadingMore: false, hasMore: true });
    expect(latest.hits).toHaveLength(20);
    // Scrolling again retries the same offset.
    nearEnd();
    expect(calls[3].offset).toBe(20);
  });

  it("keeps only one next page in flight and fetches none while the first page loads", async () => {
    mount(<Harness query="" />);
    timePasses(250);
    nearEnd();
    expect(calls).toHaveLength(1);
    await settle(calls[0], hits(0, 20));
    nearEnd();
    nearEnd();
    expect(calls).toHaveLength(2);
  });

  it("fetches no next page while the list is far from its end", async () => {
    mount(<Harness query="" />);
    timePasses(250);
    await settle(calls[0], hits(0, 20));
    act(() => latest.onScroll({ currentTarget: { scrollHeight: 2000, scrollTop: 1300, clientHeight: 400 } } as UIEvent<HTMLElement>));
    expect(calls).toHaveLength(1);
  });

  it("does not search outside the desktop shell", () => {
    setTransport(null);
    mount(<Harness query="fabric" />);
    timePasses(1000);
    expect(calls).toHaveLength(0);
    expect(latest.loading).toBe(false);
  });
});
