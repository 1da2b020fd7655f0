// The servers screen's saved icons: the list answers without them, and each row asks for its own
// only while it shows, a few at a time, in the order the rows show; one that scrolls away before
// its turn is never asked for; answers stay for the list's lifetime.
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { receiveReply, setTransport, type ShellRequest } from "../../src/ipc/channel";
import { ServersScreen } from "../../src/views/servers";
import type { ServerEntry, ServerStatus } from "../../src/views/servers/server_types";
import { cleanup, click, render, settle } from "./frame_render";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn(), progressToast: vi.fn(), dismissToast: vi.fn() }));

// An IntersectionObserver whose answers the test gives: `show` and `hide` tell every observer
// watching those elements, in the order given, as the browser tells of rows crossing the view.
const observers = new Set<FakeObserver>();
class FakeObserver {
  watched = new Set<Element>();
  constructor(private readonly told: IntersectionObserverCallback) {
    observers.add(this);
  }
  observe(element: Element) {
    this.watched.add(element);
  }
  unobserve(element: Element) {
    this.watched.delete(element);
  }
  disconnect() {
    this.watched.clear();
    observers.delete(this);
  }
  tell(elements: Element[], shown: boolean) {
    const entries = elements
      .filter((element) => this.watched.has(element))
      .map((target) => ({ target, isIntersecting: shown }) as IntersectionObserverEntry);
    if (entries.length > 0) this.told(entries, this as unknown as IntersectionObserver);
  }
}
const iconOf = (name: string) => [...document.querySelectorAll(".server-item")].find((row) => row.querySelector(".server-name")?.textContent === name)!.querySelector(".server-icon")!;
const tell = (names: string[], shown: boolean) =>
  act(() => {
    for (const observer of observers) observer.tell(names.map(iconOf), shown);
  });
const show = (...names: string[]) => tell(names, true);
const hide = (...names: string[]) => tell(names, false);

let run = 0;
beforeEach(() => {
  run += 1;
  vi.stubGlobal("IntersectionObserver", FakeObserver);
});
afterEach(() => {
  cleanup();
  setTransport(null);
  vi.unstubAllGlobals();
});

const server = (name: string, change: Partial<ServerEntry> = {}): ServerEntry => ({
  name,
  ip: `${name.toLowerCase()}.t${run}.net`,
  icon: null,
  has_icon: true,
  accept_textures: null,
  featured: false,
  starred: false,
  ...change,
});
const offline: ServerStatus = { online: false, motd: "", version: null, players_online: 0, players_max: 0, favicon: null, ping_ms: 0, error: "x" };

// The shell: the list and pings at once, each icon request held until the test answers it.
function shell(list: ServerEntry[], ping: (address: string) => ServerStatus = () => offline) {
  const requests: ShellRequest[] = [];
  const held: ShellRequest[] = [];
  setTransport((request) => {
    requests.push(request);
    if (request.cmd === "server_icon") return void held.push(request);
    const answer = request.cmd === "list_servers" ? list : request.cmd === "ping_server" ? ping(String(request.args.address)) : null;
    queueMicrotask(() => receiveReply(request.id, true, answer));
  });
  const asked = () => held.map((request) => request.args.name);
  const answer = async (name: string, icon: string | null = `${name}-icon`) => {
    const request = held.find((entry) => entry.args.name === name)!;
    await act(async () => receiveReply(request.id, true, icon));
    await settle();
  };
  return { requests, asked, answer };
}

const mount = (instanceId = `inst-${run}`) =>
  render(<ServersScreen instanceId={instanceId} canPlay onQuickPlay={vi.fn()} onRemoved={vi.fn()} embedded={false} />);
const picture = (name: string) => iconOf(name).querySelector("img")?.getAttribute("src") ?? null;

describe("saved server icons", () => {
  it("are asked for by shown rows only, three at a time in the order they show, and kept for the list", async () => {
    const names = ["A", "B", "C", "D", "E", "F", "G", "H"];
    const list = names.map((name) => server(name, { has_icon: name !== "F" }));
    const backend = shell(list);
    const view = mount();
    await settle();
    expect(backend.asked()).toEqual([]);

    show("A", "B", "C", "D", "E", "F", "G");
    await settle();
    expect(backend.asked()).toEqual(["A", "B", "C"]);
    // D and E scroll away before their turn; F has no icon to ask for.
    hide("D", "E");
    await backend.answer("B");
    expect(backend.asked()).toEqual(["A", "B", "C", "G"]);
    expect(picture("B")).toBe("data:image/png;base64,B-icon");
    expect(picture("A")).toBeNull();

    // Back in view, D asks again; an answer of null (the entry lost its icon) shows the symbol.
    show("D");
    await backend.answer("A", null);
    await backend.answer("C");
    await backend.answer("G");
    expect(backend.asked()).toEqual(["A", "B", "C", "G", "D"]);
    await backend.answer("D");
    expect(picture("A")).toBeNull();
    expect(iconOf("A").querySelector("svg")).not.toBeNull();

    // Reopened, the list shows the icons it fetched without asking again: only E and H, which
    // never had their turn, are asked for.
    view.unmount();
    mount();
    await settle();
    show(...names);
    await settle();
    expect(picture("C")).toBe("data:image/png;base64,C-icon");
    expect(backend.asked()).toEqual(["A", "B", "C", "G", "D", "E", "H"]);
    expect(backend.requests.filter((request) => request.cmd === "server_icon").map((request) => request.args)).toContainEqual({
      instanceId: `inst-${run}`,
      name: "E",
      ip: list[4].ip,
    });
  });

  it("the detail asks at once; a live favicon asks nothing; a save keeps the saved icons by their marker", async () => {
    const withFavicon = { ...offline, online: true, favicon: "data:image/png;base64,LIVE" };
    const list = [server("Live"), server("Saved"), server("Plain", { has_icon: false }), server("Far")];
    const backend = shell(list, (address) => (address === list[0].ip ? withFavicon : offline));
    mount();
    await settle();
    show("Live", "Saved", "Plain");
    await settle();
    expect(backend.asked()).toEqual(["Saved"]);
    expect(picture("Live")).toBe("data:image/png;base64,LIVE");

    // A row that never showed: its detail asks for its icon.
    click(iconOf("Far").closest(".server-row")!);
    await settle();
    expect(backend.asked()).toEqual(["Saved", "Far"]);
    await backend.answer("Far");
    expect(document.querySelector('[role="dialog"] .server-icon img')?.getAttribute("src")).toBe("data:image/png;base64,Far-icon");
    click(document.querySelector<HTMLElement>('[role="dialog"] [aria-label="Close"]')!);
    await settle();

    click(iconOf("Plain").closest(".server-item")!.querySelector('[aria-label="Remove Plain"]')!);
    await settle();
    const saved = backend.requests.find((request) => request.cmd === "save_servers")!.args.servers as ServerEntry[];
    expect(saved.map(({ name, icon, has_icon }) => ({ name, icon, has_icon }))).toEqual([
      { name: "Live", icon: null, has_icon: true },
      { name: "Saved", icon: null, has_icon: true },
      { name: "Far", icon: null, has_icon: true },
    ]);
  });
});
