import { act, useState } from "react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { FilterOptions } from "../../src/api/commands.generated";
import { defaultContentFilters, type ContentFilters } from "../../src/api/content_filters";
import {
  BrowseHitRow,
  BrowsePanel,
  FilterSidebar,
  useBrowseFilters,
  VersionList,
  type BrowseFilters,
  type OfferedFilters,
  type OptionsLoader,
  type PageAnswer,
  type BrowseHit,
  type VersionSummary,
} from "../../src/components/browse";
import { setTransport } from "../../src/ipc/channel";
import { installShellDouble } from "./shell_double";
import { click, mount, typeText, unmountAll } from "./widgets_render";

const options: OfferedFilters = {
  categories: [{ id: "magic", name: "Magic" }],
  gameVersions: ["1.20.1", "1.19.2"],
  loaders: ["fabric"],
  licenses: [],
  sorts: ["relevance", "downloads"],
  supportsEnvironment: true,
  supportsAdvancedFacets: false,
};
/** The options command's answer that reads as `options`. */
const optionsAnswer: FilterOptions = { ...options, categories: [{ id: "magic", name: "Magic", icon: null }], licenses: [] };
const hit = (id: string, extra: Partial<BrowseHit> = {}): BrowseHit => ({ project_id: id, title: `Project ${id}`, source: "modrinth", ...extra });
const button = (root: ParentNode, text: string) =>
  [...root.querySelectorAll<HTMLButtonElement>("button")].find((entry) => entry.textContent?.trim() === text)!;
const flush = () => act(async () => undefined);
/** Lets answers and the lazily loaded Markdown renderer arrive, inside act, until the check holds. */
async function until(check: () => boolean) {
  for (let round = 0; round < 50 && !check(); round++)
    await act(async () => void (await new Promise((resolve) => setTimeout(resolve, 10))));
  expect(check()).toBe(true);
}

beforeAll(() => import("../../src/components/markdown_render"));
afterEach(() => {
  unmountAll();
  setTransport(null);
  vi.useRealTimers();
});

describe("filter column", () => {
  function Column({ start, onChange }: { start: ContentFilters; onChange: (filters: ContentFilters) => void }) {
    const [filters, setFilters] = useState(start);
    return (
      <FilterSidebar
        open
        source="modrinth"
        options={options}
        loading={false}
        filters={filters}
        onChange={(next) => {
          setFilters(next);
          onChange(next);
        }}
      />
    );
  }

  it("Any version empties the chosen game versions and does not restore them", () => {
    const onChange = vi.fn();
    const { container } = mount(<Column start={{ ...defaultContentFilters(), gameVersions: ["1.20.1"] }} onChange={onChange} />);
    click(button(container, "Advanced"));
    const anyVersion = () => container.querySelectorAll<HTMLButtonElement>('[role="switch"]')[0];
    click(anyVersion());
    expect(onChange).toHaveBeenLastCalledWith(expect.objectContaining({ allowAnyVersion: true, gameVersions: [] }));
    expect(container.textContent).not.toContain("1.19.2");
    click(anyVersion());
    expect(onChange).toHaveBeenLastCalledWith(expect.objectContaining({ allowAnyVersion: false, gameVersions: [] }));
    expect(container.textContent).toContain("Matching this instance");
  });

  it("adds categories, offers Clear all while any filter is active, and clears to the default set", () => {
    const onChange = vi.fn();
    const { container } = mount(<Column start={defaultContentFilters()} onChange={onChange} />);
    expect(button(container, "Clear all")).toBeUndefined();
    click(button(container, "Magic"));
    expect(onChange).toHaveBeenLastCalledWith(expect.objectContaining({ categories: ["magic"] }));
    click(button(container, "Clear all"));
    expect(onChange).toHaveBeenLastCalledWith(defaultContentFilters());
  });

  it("shows empty sections after a failed options load", () => {
    const { container } = mount(
      <FilterSidebar open source="curseforge" options={null} loading={false} filters={defaultContentFilters()} onChange={() => undefined} />,
    );
    expect(container.textContent).toContain("No categories");
    expect(container.textContent).not.toContain("Loading filters…");
  });
});

describe("filter state", () => {
  let latest: BrowseFilters;
  function Holder({ cacheKey, loader }: { cacheKey: string; loader: OptionsLoader }) {
    latest = useBrowseFilters(loader, cacheKey);
    return null;
  }

  it("loads options once per cache key for the page and resets the filters on a new key", async () => {
    const loader = vi.fn(async () => optionsAnswer);
    const view = mount(<Holder cacheKey="inst:mod:modrinth" loader={loader} />);
    expect(latest.optionsLoading).toBe(true);
    await flush();
    expect(latest.options?.categories).toEqual(options.categories);
    act(() => latest.setFilters({ ...defaultContentFilters(), sort: "downloads" }));
    expect(latest.activeCount).toBe(1);

    view.rerender(<Holder cacheKey="inst:shader:modrinth" loader={loader} />);
    expect(latest.filters).toEqual(defaultContentFilters());
    await flush();
    view.rerender(<Holder cacheKey="inst:mod:modrinth" loader={loader} />);
    mount(<Holder cacheKey="inst:mod:modrinth" loader={loader} />);
    await flush();
    expect(loader).toHaveBeenCalledTimes(2);
    expect(latest.optionsLoading).toBe(false);
  });

  it("leaves the options absent after a failed load", async () => {
    mount(<Holder cacheKey="inst:mod:broken" loader={() => Promise.reject("offline")} />);
    await flush();
    expect(latest).toMatchObject({ options: null, optionsLoading: false });
  });
});

describe("browse panel", () => {
  function Panel({ answer }: { answer: (query: string, offset: number, filters: ContentFilters) => PageAnswer }) {
    const [query, setQuery] = useState("");
    const filters = useBrowseFilters(async () => optionsAnswer, "panel-test");
    return (
      <BrowsePanel
        source="modrinth"
        query={query}
        onQueryChange={setQuery}
        placeholder="Search Modrinth for mods…"
        filters={filters}
        fetchPage={async (text, offset) => answer(text, offset, filters.filters)}
        resetKey="mod:modrinth"
        renderRow={(entry, open) => <BrowseHitRow hit={entry} onOpen={open} />}
        onOpen={() => undefined}
        emptyText="No results"
        startText="Start typing"
      />
    );
  }
  const searchFor = async (ms = 250) => {
    act(() => void vi.advanceTimersByTime(ms));
    await flush();
  };

  it("shows the start text, the empty text, then rows and End of results", async () => {
    vi.useFakeTimers();
    installShellDouble({});
    const answer = vi.fn((query: string): PageAnswer => (query === "sodium" ? { hits: [hit("a", { author: "jelly" })], hasMore: false } : []));
    const { container } = mount(<Panel answer={answer} />);
    await searchFor();
    expect(container.textContent).toContain("Start typing");
    typeText(container.querySelector<HTMLInputElement>('input[type="search"]')!, "nothing");
    await searchFor();
    expect(container.textContent).toContain("No results");
    typeText(container.querySelector<HTMLInputElement>('input[type="search"]')!, "sodium");
    await searchFor();
    expect(container.textContent).toContain("Project a");
    expect(container.textContent).toContain("by jelly");
    expect(container.textContent).toContain("End of results");
  });

  it("shows a failed first load as its error with a retry, never the start text beside it", async () => {
    vi.useFakeTimers();
    installShellDouble({});
    let failing = true;
    const answer = vi.fn((): PageAnswer => {
      if (failing) throw new Error("CurseForge is unreachable");
      return [hit("a")];
    });
    const { container } = mount(<Panel answer={answer} />);
    await searchFor();
    expect(container.querySelector('[role="alert"]')?.textContent).toContain("CurseForge is unreachable");
    expect(container.textContent).not.toContain("Start typing");
    failing = false;
    click(button(container, "Retry"));
    await searchFor();
    expect(answer).toHaveBeenCalledTimes(2);
    expect(container.querySelector('[role="alert"]')).toBeNull();
    expect(container.textContent).toContain("Project a");
  });

  it("starts a new search from offset 0 with the changed filters and badges the active count", async () => {
    vi.useFakeTimers();
    installShellDouble({});
    const answer = vi.fn((): PageAnswer => [hit("a")]);
    const { container } = mount(<Panel answer={answer} />);
    await searchFor();
    click(button(container, "Magic"));
    await searchFor();
    expect(answer).toHaveBeenLastCalledWith("", 0, expect.objectContaining({ categories: ["magic"] }));
    expect(container.querySelector(".browse-filter-badge")?.textContent).toBe("1");
  });
});

describe("result row", () => {
  it.each<[string, () => unknown, boolean]>([
    ["answers false", () => false, false],
    ["fails", () => Promise.reject("boom"), false],
    ["answers anything else", () => undefined, true],
  ])("a quick install that %s", async (_, handler, marked) => {
    const onOpen = vi.fn();
    const { container } = mount(<BrowseHitRow hit={hit("q")} onOpen={onOpen} onQuickInstall={handler} />);
    await act(async () => button(container, "").click());
    expect(onOpen).not.toHaveBeenCalled();
    expect(container.textContent?.includes("Installed")).toBe(marked);
    expect(container.querySelector('button[aria-label="Install latest version"]') === null).toBe(marked);
  });
});

describe("version list", () => {
  const versions: VersionSummary[] = [
    { version_id: "v3", version_number: "3.0.0", game_versions: ["1.20.1", "1.20.2"], loaders: ["fabric", "quilt"] },
    { version_id: "v2", version_number: "2.0.0", game_versions: ["1.20.1"], loaders: [] },
    { version_id: "v1", version_number: "1.0.0", game_versions: ["1.19.2"], loaders: ["fabric"] },
  ];
  const list = (props: Partial<Parameters<typeof VersionList>[0]> = {}) => (
    <VersionList instanceId="i" projectId="p" source="modrinth" versions={versions} busy={null} onPick={() => undefined} latestBadge {...props} />
  );
  const installButtons = (root: ParentNode) => [...root.querySelectorAll<HTMLButtonElement>("button.btn")];

  it("marks the installed entry and gives the others buttons; a pick disables every button until the busy marker clears", () => {
    const onPick = vi.fn();
    const view = mount(list({ installedVersionId: "v3", onPick }));
    expect(view.container.querySelector(".version-entry.installed")?.textContent).toContain("Installed");
    expect(view.container.textContent).toContain("1.20.1, 1.20.2 · fabric, quilt");
    expect(view.container.querySelector(".version-latest")?.textContent).toBe("latest");
    expect(installButtons(view.container)).toHaveLength(2);

    click(installButtons(view.container)[0]);
    expect(onPick).toHaveBeenCalledWith("v2");
    expect(view.container.textContent).toContain("Installing…");
    expect(installButtons(view.container).every((entry) => entry.disabled)).toBe(true);
    view.rerender(list({ installedVersionId: "v3", onPick, busy: "v2" }));
    view.rerender(list({ installedVersionId: "v3", onPick, busy: null }));
    expect(installButtons(view.container).map((entry) => entry.disabled)).toEqual([false, false]);
  });

  it("disables every button while locked, and shows the waiting and empty states", () => {
    const locked = mount(list({ locked: true }));
    expect(installButtons(locked.container).every((entry) => entry.disabled)).toBe(true);
    const empty = mount(list({ versions: [] }));
    expect(empty.container.textContent).toBe("No versions found.");
    const waiting = mount(list({ versions: null }));
    expect(waiting.container.querySelector(".spin")).not.toBeNull();
  });

  it("loads a changelog the first time it opens, keeps it, and shows the failure line", async () => {
    const shell = installShellDouble({
      content_changelog: (args) => {
        if (args.versionId === "v1") throw "not found";
        return "**Faster** chunks";
      },
    });
    const { container } = mount(list());
    const chevrons = () => container.querySelectorAll<HTMLButtonElement>(".version-chevron");
    click(chevrons()[0]);
    await until(() => container.querySelector("strong")?.textContent === "Faster");
    click(chevrons()[0]);
    click(chevrons()[0]);
    click(chevrons()[2]);
    await until(() => container.querySelector("em")?.textContent === "Couldn't load changelog.");
    expect(shell.argsOf("content_changelog")).toEqual([
      { instanceId: "i", projectId: "p", versionId: "v3", source: "modrinth" },
      { instanceId: "i", projectId: "p", versionId: "v1", source: "modrinth" },
    ]);
    expect(container.querySelectorAll(".collapsible.open")).toHaveLength(1);
  });
});
