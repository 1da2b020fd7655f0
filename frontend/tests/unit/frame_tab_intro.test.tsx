import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { TabIntro } from "../../src/chrome/tab_intro";
import { clearIntroMarks, hasIntroduction, isIntroShown, markIntroShown } from "../../src/store/intro_marks";
import { markAllIntroductionsShown } from "../../src/root/first_start";
import { viewsWithIntroduction, type ViewId } from "../../src/store/views";
import { button, cleanup, click, render } from "./frame_render";

beforeEach(() => localStorage.clear());

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const allViews: ViewId[] = [
  "play",
  "instances",
  "mods",
  "worlds",
  "servers",
  "screenshots",
  "schematics",
  "skin",
  "instance-settings",
  "settings",
  "global-files",
];

describe("the introduction marks", () => {
  it("cover exactly the views with an introduction", () => {
    expect(allViews.filter(hasIntroduction).sort()).toEqual([...viewsWithIntroduction].sort());
  });

  it("are absent at first, written once shown and cleared for a replay", () => {
    expect(isIntroShown("worlds")).toBe(false);
    markIntroShown("worlds");
    expect(localStorage.getItem("lx-tab-intro-worlds")).toBe("1");
    expect(isIntroShown("worlds")).toBe(true);
    expect(isIntroShown("servers")).toBe(false);

    markAllIntroductionsShown();
    expect(viewsWithIntroduction.every(isIntroShown)).toBe(true);
    clearIntroMarks();
    expect(viewsWithIntroduction.some(isIntroShown)).toBe(false);
  });

  it.each([
    ["read", "getItem", true],
    ["write", "setItem", false],
  ] as const)("survive a storage that refuses to %s (a read failure counts as shown)", (_, method, shown) => {
    vi.spyOn(Storage.prototype, method).mockImplementation(() => {
      throw new DOMException("denied", "SecurityError");
    });
    expect(() => markIntroShown("play")).not.toThrow();
    expect(() => clearIntroMarks()).not.toThrow();
    expect(isIntroShown("play")).toBe(shown);
  });
});

describe("the introduction card", () => {
  it.each<[ViewId, string, string[]]>([
    ["mods", "Content", ["Mods, packs & shaders.", "Locked to the modpack."]],
    ["servers", "Servers", ["Your server list."]],
    ["global-files", "Global Files", ["Share a file or a whole folder.", "Profiles control each instance.", "Safe links, normal files."]],
  ])("of %s shows its heading, the Tip badge and each step", (view, heading, titles) => {
    const { container } = render(<TabIntro view={view} onClose={vi.fn()} />);
    expect(container.querySelector("h2")?.textContent).toBe(`${heading}Tip`);
    const steps = [...container.querySelectorAll(".tab-intro-step")];
    expect(steps.map((step) => step.querySelector("strong")?.textContent)).toEqual(titles);
    // Every step's body follows its title after a space.
    for (const step of steps) expect(step.textContent).toMatch(/\. \S/);
  });

  it("draws nothing for a view without an introduction", () => {
    const { container } = render(<TabIntro view="settings" onClose={vi.fn()} />);
    expect(container.innerHTML).toBe("");
  });

  it("marks the view shown and closes on Dismiss", () => {
    const onClose = vi.fn();
    render(<TabIntro view="skin" onClose={onClose} />);
    click(button("Dismiss"));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(isIntroShown("skin")).toBe(true);
  });
});
