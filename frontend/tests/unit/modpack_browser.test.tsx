import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { defaultContentFilters } from "../../src/api/content_filters";
import { featuredPackFor } from "../../src/dialogs/add_instance/featured_match";
import { ModpackBrowser, type ModpackBrowserProps } from "../../src/dialogs/add_instance/modpack_browser";
import { receiveReply, setTransport } from "../../src/ipc/channel";
import { button, cleanup, click, render, settle, type } from "./frame_render";
import { installShellDouble, wholeAnswers, type Answer } from "./shell_double";
import { featuredOf } from "./records";

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
});

afterEach(() => {
  cleanup();
  setTransport(null);
  vi.useRealTimers();
});

const hit = (source: string, id: string, title: string) => ({ source, project_id: id, title, author: "ana", downloads: 1234567 });
const featured = [featuredOf({ id: "feat-1", name: "Cosy Server", modrinth_ids: ["mr-1"], curseforge_ids: ["cf-1"] })];
const versions = [
  { version_id: "v2", version_number: "2.0", game_versions: ["1.20.1"], loaders: ["fabric"] },
  { version_id: "v1", version_number: "1.0", game_versions: ["1.20.1"], loaders: ["fabric"] },
];

function mount(answers: Record<string, Answer>, overrides: Partial<ModpackBrowserProps> = {}) {
  const shell = installShellDouble(wholeAnswers({
    modpack_filter_options: () => ({}),
    search_modpacks: (args) => (args.source === "modrinth" ? [hit("modrinth", "mr-1", "Cosy MR"), hit("modrinth", "cf-1", "Twin")] : [hit("curseforge", "cf-1", "Cosy CF")]),
    modpack_versions: () => versions,
    content_detail: () => ({ body: "The **cosiest** pack", url: "https://mr.example/cosy" }),
    ...answers,
  }));
  const props: ModpackBrowserProps = {
    source: "modrinth",
    detailInstanceId: null,
    installing: false,
    featured,
    onInstall: vi.fn(),
    onUpload: vi.fn(),
    onOpenFeatured: vi.fn(),
    onEnableFeatured: vi.fn(),
    onDetailOpenChange: vi.fn(),
    ...overrides,
  };
  const view = render(<ModpackBrowser {...props} />);
  return { shell, props, rerender: (change: Partial<ModpackBrowserProps>) => view.rerender(<ModpackBrowser {...props} {...change} />) };
}

/** Lets the search debounce run out and its answer arrive. */
async function searched() {
  act(() => vi.advanceTimersByTime(250));
  await settle();
}

const row = (title: string) =>
  [...document.querySelectorAll<HTMLElement>(".hit-row")].find((entry) => entry.querySelector(".hit-row-title")?.textContent === title)!;
const featuredMark = (title: string) => row(title).querySelector(".hit-featured") !== null;
const text = () => document.body.textContent ?? "";

describe("featured packs", () => {
  it.each([
    { source: "modrinth", project_id: "mr-1", featured: true },
    { source: "modrinth", project_id: "cf-1", featured: false },
    { source: "curseforge", project_id: "cf-1", featured: true },
    { source: "curseforge", project_id: "mr-1", featured: false },
  ])("$project_id on $source: $featured", ({ source, project_id, featured: expected }) => {
    expect(featuredPackFor({ source, project_id }, featured) !== null).toBe(expected);
  });

  it("marks a hit only on the platform whose ids list it", async () => {
    const { rerender } = mount({});
    await searched();
    expect(featuredMark("Cosy MR")).toBe(true);
    expect(featuredMark("Twin")).toBe(false);
    rerender({ source: "curseforge" });
    await searched();
    expect(featuredMark("Cosy CF")).toBe(true);
  });

  it("enables featured packs before opening the featured instance when they are off", async () => {
    const { props } = mount({}, { featuredEnabled: false });
    await searched();
    click(row("Cosy MR"));
    await settle();
    expect(text()).toContain("VEXORANE has a native, server-connected experience for Cosy Server - preset server");
    expect(text()).toContain("Featured content is currently turned off.");
    const order: string[] = [];
    vi.mocked(props.onEnableFeatured!).mockImplementation(() => void order.push("enable"));
    vi.mocked(props.onOpenFeatured!).mockImplementation((id) => void order.push(`open ${id}`));
    click(button("Enable featured & open"));
    expect(order).toEqual(["enable", "open feat-1"]);
  });
});

describe("the pack page", () => {
  it("without a selected instance looks up no detail, shows no link, and still installs the newest version", async () => {
    const { shell, props } = mount({});
    await searched();
    click(row("Twin"));
    await settle();
    expect(props.onDetailOpenChange).toHaveBeenLastCalledWith(true);
    expect(shell.commands()).not.toContain("content_detail");
    expect(() => button("Open page")).toThrow();
    expect(text()).toContain(`by ana · ${new Intl.NumberFormat().format(1234567)} downloads`);
    click(button("Install latest"));
    expect(props.onInstall).toHaveBeenCalledWith("cf-1", "v2", "Twin");
  });

  it("with a selected instance shows the body and the page link, and installs a picked version", async () => {
    const { shell, props } = mount({ "plugin:opener|open_url": () => null }, { detailInstanceId: "inst-1" });
    await searched();
    click(row("Twin"));
    await settle();
    expect(shell.argsOf("content_detail")).toEqual([{ instanceId: "inst-1", projectId: "cf-1", source: "modrinth" }]);
    click(button("Open page"));
    expect(shell.argsOf("plugin:opener|open_url")).toEqual([{ url: "https://mr.example/cosy" }]);
    click(button("Versions"));
    expect(button("Back to overview")).toBeTruthy();
    const install = [...document.querySelectorAll<HTMLButtonElement>(".version-entry button")].filter((entry) => entry.textContent === "Install");
    click(install[1]);
    expect(props.onInstall).toHaveBeenCalledWith("cf-1", "v1", "Twin");
  });

  it.each([
    { name: "an empty version list", answer: () => [], error: null },
    {
      name: "a failed version lookup",
      answer: () => {
        throw "project gone";
      },
      error: "project gone",
    },
  ])("keeps Install latest disabled for $name", async ({ answer, error }) => {
    mount({ modpack_versions: answer });
    await searched();
    click(row("Twin"));
    expect(button("Install latest").disabled).toBe(true);
    await settle();
    expect(button("Install latest").disabled).toBe(true);
    expect(document.querySelector('.browse-detail [role="alert"]')?.textContent ?? null).toBe(error);
  });

  it("keeps Install latest disabled while an install runs", async () => {
    mount({}, { installing: true });
    await searched();
    click(row("Twin"));
    await settle();
    expect(button("Install latest").disabled).toBe(true);
  });
});

describe("switching the platform", () => {
  it("closes the open page without a lookup on the other platform and searches the kept query there", async () => {
    const { shell, props, rerender } = mount({});
    await searched();
    type(document.querySelector<HTMLInputElement>('input[type="search"]')!, "cosy");
    await searched();
    click(row("Twin"));
    await settle();
    rerender({ source: "curseforge" });
    await searched();
    expect(props.onDetailOpenChange).toHaveBeenLastCalledWith(false);
    expect(shell.argsOf("modpack_versions")).toEqual([{ source: "modrinth", projectId: "cf-1" }]);
    expect(row("Cosy CF")).toBeTruthy();
    const last = shell.argsOf("search_modpacks").at(-1)!;
    expect(last).toMatchObject({ source: "curseforge", query: "cosy", offset: 0 });
    expect(last.filters).toEqual(defaultContentFilters());
  });

  it("drops the version answer of a page that was left for another", async () => {
    mount({});
    await searched();
    // From here the version lookups wait until the test answers them.
    const held: ((value: unknown) => void)[] = [];
    setTransport((request) => {
      if (request.cmd === "modpack_versions") held.push((value) => receiveReply(request.id, true, value));
      else queueMicrotask(() => receiveReply(request.id, false, "not here"));
    });
    click(row("Twin"));
    click(button("Back"));
    click(row("Cosy MR"));
    held[0]([versions[1]]);
    await settle();
    expect(button("Install latest").disabled).toBe(true);
    held[1](versions);
    await settle();
    click(button("Versions"));
    expect([...document.querySelectorAll(".version-entry-name .font-mono")].map((entry) => entry.textContent)).toEqual(["2.0", "1.0"]);
  });
});
