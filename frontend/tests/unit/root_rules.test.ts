import { afterEach, describe, expect, it, vi } from "vitest";
import type { Instance } from "../../src/api/types";
import { loadFirstScreenFonts } from "../../src/root/first_screen_fonts";
import { cacheableImages } from "../../src/root/image_rules";
import { prefetchWhenIdle } from "../../src/root/prefetch";
import { defaultInstanceId, initialSelection } from "../../src/store/selection";
import { versionChange } from "../../src/root/startup";
import { guardView, type GuardInput } from "../../src/root/view_guards";
import { instanceOf, settingsOf } from "./records";

const instance = (id: string, featured = false, more: Partial<Instance> = {}): Instance => instanceOf({
  id,
  name: id,
  featured,
  ...more,
});

describe("selection at start-up", () => {
  const list = [instance("own-1"), instance("featured-1", true), instance("own-2"), instance("featured-2", true)];

  it.each([
    ["the stored selection when it is shown", { selected_instance: "own-2" }, "own-2"],
    ["the first featured instance when nothing is stored", { selected_instance: null }, "featured-1"],
    ["the default when the stored one no longer exists", { selected_instance: "gone" }, "featured-1"],
    ["a stored featured one while featured packs are shown", { selected_instance: "featured-2" }, "featured-2"],
    // Hidden featured packs never count: not the stored one, and not as the default.
    ["no featured one while featured packs are hidden", { selected_instance: "featured-2", show_featured: false }, "own-1"],
  ])("takes %s", (_case, settings, expected) => {
    expect(initialSelection(list, settingsOf(settings))).toBe(expected);
  });

  it("selects nothing without instances, or without shown ones", () => {
    expect(initialSelection([], settingsOf({}))).toBeNull();
    expect(defaultInstanceId([instance("featured-1", true)], false)).toBeNull();
    expect(defaultInstanceId([instance("own-1"), instance("own-2")], true)).toBe("own-1");
  });
});

describe("version change", () => {
  it.each([
    ["a first installation (absent)", undefined, null],
    ["a first installation (empty)", "", null],
    ["an update", "0.9.1", { version: "0.9.2", updated: true }],
  ])("records the version after %s", (_case, lastVersion, changelog) => {
    const change = versionChange("0.9.2", settingsOf({ last_version: lastVersion, theme: "vizad-nord" }));
    expect(change.changelog).toEqual(changelog);
    expect(change.settings).toEqual({ last_version: "0.9.2", theme: "vizad-nord" });
  });

  it("changes nothing for the same version or an unknown one", () => {
    expect(versionChange("0.9.2", settingsOf({ last_version: "0.9.2" }))).toEqual({ changelog: null, settings: null });
    expect(versionChange(null, settingsOf({ last_version: "0.9.1" }))).toEqual({ changelog: null, settings: null });
  });
});

describe("images for the image cache", () => {
  it("keeps web addresses and absolute paths once each, and nothing built in or inline", () => {
    const values = cacheableImages([
      instance("a", false, {
        icon: "HTTPS://cdn.example.test/icon.png",
        banner: "C:\\Users\\me\\banner.png",
        logo: "\\\\server\\share\\logo.png",
      }),
      instance("b", false, {
        icon: "builtin:cog",
        banner: "data:image/png;base64,AAAA",
        logo: "/home/me/logo.png",
      }),
      instance("c", false, { icon: "HTTPS://cdn.example.test/icon.png", banner: "/logo.png", logo: "icon.png" }),
      instance("d", false, { icon: null, banner: "d:/pictures/banner.jpg" }),
    ]);
    expect(values).toEqual([
      "HTTPS://cdn.example.test/icon.png",
      "C:\\Users\\me\\banner.png",
      "\\\\server\\share\\logo.png",
      "/home/me/logo.png",
      "d:/pictures/banner.jpg",
    ]);
  });
});

describe("view guards", () => {
  const base: GuardInput = {
    view: "play",
    hasSelection: true,
    advancedMode: false,
    skinsAvailable: true,
    schematicsAvailable: true,
    globalFilesEnabled: true,
  };

  it.each<[string, Partial<GuardInput>, string, boolean]>([
    ["an instance view without a selection", { view: "worlds", hasSelection: false }, "instances", false],
    ["an instance view without a selection, advanced layout", { hasSelection: false, advancedMode: true }, "play", true],
    ["skins without a Microsoft account", { view: "skin", skinsAvailable: false }, "play", false],
    ["skins without an account or a selection", { view: "skin", skinsAvailable: false, hasSelection: false }, "instances", false],
    ["schematics that are not available", { view: "schematics", schematicsAvailable: false }, "play", false],
    ["global files switched off", { view: "global-files", globalFilesEnabled: false }, "settings", false],
    ["settings, which always show", { view: "settings", hasSelection: false }, "settings", false],
  ])("move away from %s", (_case, change, view, overlay) => {
    expect(guardView({ ...base, ...change })).toEqual({ view, openAllInstances: overlay });
  });
});

describe("prefetch when idle", () => {
  afterEach(() => vi.useRealTimers());

  it("waits 2.5 s without idle callbacks, and never runs once cancelled", () => {
    vi.useFakeTimers();
    const load = vi.fn(() => Promise.reject(new Error("offline")));
    const host = { setTimeout: window.setTimeout.bind(window), clearTimeout: window.clearTimeout.bind(window) };
    prefetchWhenIdle(load, host);
    vi.advanceTimersByTime(2499);
    expect(load).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(load).toHaveBeenCalledOnce();

    const dropped = vi.fn(() => Promise.resolve());
    prefetchWhenIdle(dropped, host)();
    vi.advanceTimersByTime(5000);
    expect(dropped).not.toHaveBeenCalled();
  });

  it("asks for an idle moment with a 4 s limit where idle callbacks exist", () => {
    let idle: (() => void) | null = null;
    const host = {
      requestIdleCallback: vi.fn((callback: () => void) => {
        idle = callback;
        return 7;
      }),
      cancelIdleCallback: vi.fn(),
      setTimeout: vi.fn(),
      clearTimeout: vi.fn(),
    };
    const load = vi.fn(() => Promise.resolve());
    const cancel = prefetchWhenIdle(load, host);
    expect(host.requestIdleCallback).toHaveBeenCalledWith(expect.any(Function), { timeout: 4000 });
    expect(host.setTimeout).not.toHaveBeenCalled();
    cancel();
    expect(host.cancelIdleCallback).toHaveBeenCalledWith(7);
    idle!();
    expect(load).not.toHaveBeenCalled();
  });
});

describe("the first screen's faces", () => {
  it("asks for every face the first screen sets text in and settles even when one fails", async () => {
    const asked: string[] = [];
    const fonts = {
      load: (face: string) => {
        asked.push(face);
        return face.includes("minecraft") ? Promise.reject(new Error("bad font file")) : Promise.resolve([]);
      },
    } as Pick<FontFaceSet, "load">;
    await expect(loadFirstScreenFonts(fonts)).resolves.toBeUndefined();
    expect(asked).toEqual(["400 1em Inter", "500 1em Inter", "600 1em Inter", "700 1em Inter", "1em minecraft"]);
    // A page without a font set (an old engine) does not wait at all.
    await expect(loadFirstScreenFonts(null)).resolves.toBeUndefined();
  });
});
