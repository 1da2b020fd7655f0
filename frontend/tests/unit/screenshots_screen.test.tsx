import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { copyImage } from "../../src/api/shell";
import { toast } from "../../src/components/toasts";
import { setTransport } from "../../src/ipc/channel";
import { ScreenshotsScreen } from "../../src/views/screenshots";
import type { ScreenshotEntry } from "../../src/views/screenshots/screenshot_rules";
import { button, cleanup, click, press, render, settle } from "./frame_render";
import { installShellDouble, wholeAnswers, type Answer } from "./shell_double";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn(), progressToast: vi.fn(), dismissToast: vi.fn() }));

const originalClipboard = Object.getOwnPropertyDescriptor(navigator, "clipboard");

beforeEach(() => vi.mocked(toast).mockClear());
afterEach(() => {
  cleanup();
  setTransport(null);
  vi.useRealTimers();
  vi.unstubAllGlobals();
  if (originalClipboard) Object.defineProperty(navigator, "clipboard", originalClipboard);
  else delete (navigator as { clipboard?: unknown }).clipboard;
});

const shot = (name: string, instance: string, modified: number, starred = false): ScreenshotEntry => ({
  name,
  path: `/data/instances/${instance}/minecraft/screenshots/${name}`,
  modified,
  size: 2_500_000,
  instance,
  starred,
});

function mount(entries: ScreenshotEntry[], answers: Record<string, Answer> = {}) {
  const shell = installShellDouble(wholeAnswers({
    list_screenshots: () => entries,
    screenshot_thumb: ({ path, large }) => `/data/thumbnails/${String(path).split("/").pop()}-${large ? "l" : "s"}.png`,
    toggle_star: () => null,
    delete_screenshot: () => null,
    open_file: () => null,
    open_dir: () => null,
    ...answers,
  }));
  render(<ScreenshotsScreen instanceId="sky" embedded={false} />);
  return shell;
}

const tileNames = () => [...document.querySelectorAll(".shot-tile-open")].map((tile) => tile.getAttribute("aria-label"));
const viewer = () => document.querySelector<HTMLElement>(".shot-viewer");
const viewerName = () => viewer()?.querySelector(".shot-viewer-name")?.textContent ?? null;
const viewerButton = (name: string) =>
  [...viewer()!.querySelectorAll<HTMLButtonElement>("button")].find((entry) => (entry.getAttribute("aria-label") ?? entry.textContent?.trim()) === name)!;
const text = () => document.body.textContent ?? "";

describe("the grid", () => {
  it("shows only the selected instance under This instance, every instance under All", async () => {
    mount([shot("a.png", "cave", 200), shot("b.png", "cave", 100)]);
    expect(text()).toContain("Loading…");
    await settle();
    expect(text()).toContain("0 captured");
    expect(text()).toContain("No screenshots yet");
    click(button("All"));
    expect(tileNames()).toEqual(["a.png", "b.png"]);
    expect(text()).toContain("2 captured");    await settle();
  });

  it("lists nothing when the listing fails", async () => {
    mount([], { list_screenshots: () => { throw "disk gone"; } });
    await settle();
    expect(text()).toContain("0 captured");
    expect(toast).not.toHaveBeenCalled();
  });

  it("deletes from a tile at once, without opening the viewer, and reloads when the delete fails", async () => {
    const shell = mount([shot("a.png", "sky", 200), shot("b.png", "sky", 100)], {
      delete_screenshot: () => { throw "permission denied"; },
    });
    await settle();
    const tile = document.querySelectorAll(".shot-tile")[0];
    click(tile.querySelector(".shot-tile-delete")!);
    expect(tileNames()).toEqual(["b.png"]);
    expect(viewer()).toBeNull();
    expect(shell.argsOf("delete_screenshot")).toEqual([{ instanceId: "sky", name: "a.png" }]);
    await settle();
    expect(toast).toHaveBeenCalledWith("permission denied", "error");
    expect(shell.commands().filter((cmd) => cmd === "list_screenshots")).toHaveLength(2);
    expect(tileNames()).toEqual(["a.png", "b.png"]);
  });

  it("stars at once with the plural kind, moving the entry first, and reloads when the star fails", async () => {
    const shell = mount([shot("a.png", "sky", 200), shot("b.png", "sky", 100)], {
      toggle_star: () => { throw "read-only"; },
    });
    await settle();
    click(document.querySelectorAll(".shot-tile")[1].querySelector(".star-btn")!);
    expect(tileNames()).toEqual(["b.png", "a.png"]);
    expect(shell.argsOf("toggle_star")).toEqual([{ instanceId: "sky", kind: "screenshots", key: "b.png" }]);
    await settle();
    expect(tileNames()).toEqual(["a.png", "b.png"]);
  });
});

describe("the viewer", () => {
  const three = [shot("one.png", "sky", 300), shot("two.png", "sky", 200), shot("three.png", "sky", 100)];

  it("wraps around at both ends by key and by button, and shows the position", async () => {
    mount(three);
    await settle();
    click(button("three.png"));
    expect(viewerName()).toBe("three.png");
    expect(viewer()!.querySelector(".shot-viewer-facts")!.textContent).toMatch(/ · 2\.4 MB · 3\/3$/);
    press("ArrowRight");
    expect(viewerName()).toBe("one.png");
    press("ArrowLeft");
    expect(viewerName()).toBe("three.png");
    click(viewerButton("Next image"));
    expect(viewerName()).toBe("one.png");    await settle();
  });

  it("with one entry has no step buttons, and the arrow keys stay on it", async () => {
    mount([shot("only.png", "sky", 1)]);
    await settle();
    click(button("only.png"));
    expect(viewer()!.querySelector(".shot-viewer-step")).toBeNull();
    press("ArrowRight");
    expect(viewerName()).toBe("only.png");    await settle();
  });

  it("closes when its entry leaves the shown list: unstarred under Starred, or deleted", async () => {
    const shell = mount([shot("fav.png", "sky", 300, true), shot("other.png", "sky", 200, true)]);
    await settle();
    click(button("Starred"));
    click(button("fav.png"));
    click(viewerButton("Starred"));
    expect(viewer()).toBeNull();
    expect(tileNames()).toEqual(["other.png"]);

    click(button("other.png"));
    click(viewerButton("Delete"));
    expect(viewer()).toBeNull();
    await settle();
    expect(shell.argsOf("delete_screenshot")).toEqual([{ instanceId: "sky", name: "other.png" }]);
    expect(toast).toHaveBeenCalledWith("Deleted other.png", "info");
  });

  it("closes on Escape after its exit animation", async () => {
    mount(three);
    await settle();
    click(button("one.png"));
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    press("Escape");
    expect(viewer()).not.toBeNull();
    act(() => vi.advanceTimersByTime(200));
    expect(viewer()).toBeNull();
  });

  it("shows the load failure of its picture", async () => {
    mount(three, { screenshot_thumb: ({ large }) => { if (large) throw "corrupt"; return "/t.png"; } });
    await settle();
    click(button("two.png"));
    await settle();
    expect(viewer()!.textContent).toContain("Couldn't load this image");
  });

  it("opens the file in the system's program, with a toast when that fails", async () => {
    const shell = mount(three, { open_file: () => { throw "no handler"; } });
    await settle();
    click(button("one.png"));
    click(viewerButton("Open"));
    await settle();
    expect(shell.argsOf("open_file")).toEqual([{ path: three[0].path }]);
    expect(toast).toHaveBeenCalledWith("Couldn't open this image", "error");
  });

  it.each([
    ["a refused write keeps Copy", false, "Copy", ["Couldn't copy this image", "error"]],
    ["a copy reads Copied", true, "Copied", ["Screenshot copied to clipboard", "success"]],
  ] as const)("%s", async (_, accepts, label, message) => {
    const write = vi.fn(() => (accepts ? Promise.resolve() : Promise.reject(new Error("NotAllowedError"))));
    Object.defineProperty(navigator, "clipboard", { configurable: true, value: { write } });
    vi.stubGlobal("ClipboardItem", class { constructor(readonly items: Record<string, Promise<Blob>>) {} });
    mount(three);
    await settle();
    click(button("one.png"));
    click(viewerButton("Copy"));
    await settle();
    expect(write).toHaveBeenCalledTimes(1);
    expect(toast).toHaveBeenCalledWith(...message);
    expect(viewerButton(label)).toBeDefined();
  });

  it("goes back from Copied to Copy after a moment", async () => {
    Object.defineProperty(navigator, "clipboard", { configurable: true, value: { write: () => Promise.resolve() } });
    vi.stubGlobal("ClipboardItem", class { constructor(readonly items: Record<string, Promise<Blob>>) {} });
    mount(three);
    await settle();
    click(button("one.png"));
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    click(viewerButton("Copy"));
    await settle();
    expect(viewerButton("Copied")).toBeDefined();
    act(() => vi.advanceTimersByTime(1500));
    expect(viewerButton("Copy")).toBeDefined();
  });
});

describe("copyImage", () => {
  it("hands the clipboard one PNG item within the calling task, with the picture still to come", () => {
    const made: Record<string, unknown>[] = [];
    const write = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, "clipboard", { configurable: true, value: { write } });
    vi.stubGlobal(
      "ClipboardItem",
      class {
        constructor(items: Record<string, unknown>) {
          made.push(items);
        }
      },
    );
    void copyImage("asset://localhost/%2Fa.png");
    expect(write).toHaveBeenCalledTimes(1);
    expect(made).toHaveLength(1);
    expect(Object.keys(made[0])).toEqual(["image/png"]);
    expect(made[0]["image/png"]).toBeInstanceOf(Promise);
  });

  it.each([
    ["without an image clipboard", { writeText: vi.fn() }],
    ["when the write is refused", { write: () => Promise.reject(new Error("NotAllowedError")) }],
  ])("answers false %s", async (_, clipboard) => {
    Object.defineProperty(navigator, "clipboard", { configurable: true, value: clipboard });
    vi.stubGlobal("ClipboardItem", class {});
    expect(await copyImage("asset://localhost/%2Fa.png")).toBe(false);
  });
});
