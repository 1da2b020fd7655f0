import { afterEach, describe, expect, it, vi } from "vitest";
import { InstanceTabBar, Sidebar, type SidebarProps } from "../../src/chrome/sidebar";
import { paletteShortcut } from "../../src/chrome/sidebar_entries";
import type { ViewId } from "../../src/store/views";
import { button, cleanup, click, render } from "./frame_render";

afterEach(cleanup);

function props(change: Partial<SidebarProps> = {}): SidebarProps {
  return {
    view: "play",
    running: false,
    activeName: "Skyblock",
    hasInstance: true,
    skinsAvailable: true,
    schematicsAvailable: true,
    globalFilesAvailable: true,
    advancedMode: false,
    footer: <div className="test-footer">account</div>,
    onChange: vi.fn(),
    onStop: vi.fn(),
    onViewLogs: vi.fn(),
    onActiveClick: vi.fn(),
    onOpenPalette: vi.fn(),
    onShowAbout: vi.fn(),
    onAddInstance: vi.fn(),
    ...change,
  };
}

interface Entry {
  label: string;
  disabled: boolean;
  hidden: boolean;
  title: string | null;
}

function entries(): Entry[] {
  return [...document.querySelectorAll<HTMLButtonElement>(".sidebar-entry")].map((entry) => ({
    label: entry.textContent ?? "",
    disabled: entry.getAttribute("aria-disabled") === "true",
    hidden: entry.closest(".folded") !== null,
    title: entry.getAttribute("title"),
  }));
}

const entry = (label: string) => entries().find((candidate) => candidate.label === label)!;
const entryButton = (label: string) =>
  [...document.querySelectorAll<HTMLButtonElement>(".sidebar-entry")].find((candidate) => candidate.textContent === label)!;

describe("the sidebar's entries", () => {
  it("lists the classic layout's ten entries in order and the advanced layout's three", () => {
    render(<Sidebar {...props()} />);
    expect(entries().map((item) => item.label)).toEqual([
      "Instances",
      "Play",
      "Content",
      "Worlds",
      "Servers",
      "Schematics",
      "Skins",
      "Screenshots",
      "Global Files",
      "Settings",
    ]);
    cleanup();
    render(<Sidebar {...props({ advancedMode: true })} />);
    expect(entries().map((item) => item.label)).toEqual(["Skins", "Global Files", "Settings"]);
  });

  it("without a selected instance disables every instance view with its reason and leaves the rest usable", () => {
    const given = props({ hasInstance: false, activeName: null });
    render(<Sidebar {...given} />);
    const disabled = entries().filter((item) => item.disabled);
    expect(disabled.map((item) => item.label)).toEqual(["Play", "Content", "Worlds", "Servers", "Schematics", "Screenshots"]);
    expect(new Set(disabled.map((item) => item.title))).toEqual(new Set(["Select an instance first"]));
    for (const label of ["Instances", "Skins", "Global Files", "Settings"]) expect(entry(label)).toMatchObject({ disabled: false, title: null });

    click(entryButton("Worlds"));
    click(entryButton("Settings"));
    expect(given.onChange).toHaveBeenCalledTimes(1);
    expect(given.onChange).toHaveBeenCalledWith("settings");
  });

  it.each<[string, Partial<SidebarProps>, string, Partial<Entry>]>([
    ["no Microsoft account", { skinsAvailable: false }, "Skins", { disabled: true, hidden: false, title: "Skins require a Microsoft account" }],
    ["no schematics integration", { schematicsAvailable: false }, "Schematics", { disabled: true, hidden: true, title: null }],
    ["Global Files off", { globalFilesAvailable: false }, "Global Files", { disabled: true, hidden: true, title: null }],
    [
      "Global Files off in the advanced layout",
      { globalFilesAvailable: false, advancedMode: true },
      "Global Files",
      { disabled: true, hidden: true },
    ],
    // A folded entry says nothing, even when it would also lack an instance.
    ["schematics off without an instance", { schematicsAvailable: false, hasInstance: false }, "Schematics", { hidden: true, title: null }],
  ])("with %s", (_, change, label, state) => {
    render(<Sidebar {...props(change)} />);
    expect(entry(label)).toMatchObject(state);
  });

  it("takes folded entries out of the keyboard order", () => {
    render(<Sidebar {...props({ schematicsAvailable: false })} />);
    expect(entryButton("Schematics").tabIndex).toBe(-1);
    expect(entryButton("Worlds").tabIndex).toBe(0);
  });

  it.each<[ViewId, string]>([
    ["worlds", "Worlds"],
    ["instance-settings", "Instances"],
    ["instances", "Instances"],
  ])("marks %s as %s", (view, label) => {
    render(<Sidebar {...props({ view })} />);
    const active = [...document.querySelectorAll(".sidebar-entry.active")].map((item) => item.textContent);
    expect(active).toEqual([label]);
  });
});

describe("the sidebar's other parts", () => {
  it("in the classic layout: About from the brand, the instance chip, the running box with Logs and Stop", () => {
    const given = props({ running: true });
    const { container } = render(<Sidebar {...given} />);
    click(container.querySelector(".sidebar-brand")!);
    expect(given.onShowAbout).toHaveBeenCalled();
    const chip = container.querySelector<HTMLButtonElement>(".sidebar-chip")!;
    expect(chip.title).toBe("Open instance settings");
    expect(chip.querySelector(".running")?.textContent).toBe("Skyblock");
    click(chip);
    expect(given.onActiveClick).toHaveBeenCalled();

    expect(container.querySelector(".sidebar-running")?.textContent).toContain("Game running");
    click(button("Logs"));
    expect(given.onViewLogs).toHaveBeenCalledWith(true);
    click(button("Stop"));
    expect(given.onStop).toHaveBeenCalled();
    expect(container.querySelector(".test-footer")).not.toBeNull();
  });

  it("in the advanced layout: Instances from the brand and the row, New instance, the rail slot, only Logs", () => {
    const given = props({ advancedMode: true, running: true, rail: <div className="test-rail" /> });
    const { container } = render(<Sidebar {...given} />);
    click(container.querySelector(".sidebar-brand")!);
    click(container.querySelector(".sidebar-instances-title")!);
    expect(vi.mocked(given.onChange).mock.calls).toEqual([["instances"], ["instances"]]);
    click(button("New instance"));
    expect(given.onAddInstance).toHaveBeenCalled();
    expect(container.querySelector(".sidebar-rail > .test-rail")).not.toBeNull();
    expect(container.querySelector(".sidebar-chip")).toBeNull();
    expect(() => button("Stop")).toThrow();
  });

  it("offers the last log while nothing runs, and the palette with its key hint", () => {
    const given = props();
    const { container } = render(<Sidebar {...given} />);
    click(button("View last log"));
    expect(given.onViewLogs).toHaveBeenCalledWith(false);
    const palette = container.querySelector<HTMLButtonElement>(".sidebar-palette")!;
    expect(palette.textContent).toBe("Search…Ctrl K");
    click(palette);
    expect(given.onOpenPalette).toHaveBeenCalled();
  });

  it.each([
    ["Linux x86_64", "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15", "Ctrl K"],
    ["Win32", "Mozilla/5.0 (Windows NT 10.0; Win64; x64)", "Ctrl K"],
    ["MacIntel", "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)", "⌘K"],
    ["", "Mozilla/5.0 (Macintosh)", "⌘K"],
  ])("key hint on %j", (platform, userAgent, hint) => {
    expect(paletteShortcut(platform, userAgent)).toBe(hint);
  });
});

describe("the instance tab bar", () => {
  it.each([
    [true, ["Overview", "Content", "Worlds", "Servers", "Schematics", "Screenshots", "Edit instance"]],
    [false, ["Overview", "Content", "Worlds", "Servers", "Screenshots", "Edit instance"]],
  ])("with schematics available %s offers %j", (schematicsAvailable, labels) => {
    const onChange = vi.fn();
    const { container } = render(<InstanceTabBar view="worlds" schematicsAvailable={schematicsAvailable} onChange={onChange} />);
    const tabs = [...container.querySelectorAll<HTMLButtonElement>('[role="tab"]')];
    expect(tabs.map((tab) => tab.textContent)).toEqual(labels);
    expect(tabs.filter((tab) => tab.getAttribute("aria-selected") === "true").map((tab) => tab.textContent)).toEqual(["Worlds"]);
    expect(container.querySelectorAll(".instance-tab-separator")).toHaveLength(1);
    click(tabs[tabs.length - 1]);
    expect(onChange).toHaveBeenCalledWith("instance-settings");
  });
});
