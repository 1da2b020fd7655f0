import { describe, expect, it } from "vitest";
import { accentShades, applyAccent, applyAppearance } from "../../src/theme/appearance";

describe("accent shades", () => {
  it.each([
    ["#1fbf63", ["#4de28d", "#2adc76", "#1fbf63", "#17994e", "#0f6e37"]],
    ["#3b82f6", ["#89b4fa", "#629bf8", "#3b82f6", "#0d65f6", "#0550cb"]],
    // A grey has hue 0: the added saturation tints its dark shades red.
    ["#9b9b9b", [expect.any(String), expect.any(String), "#9b9b9b", "#878282", "#6f6666"]],
    // Lightness stays within 4 and 96.
    ["#ffffff", ["#f5f5f5", "#f5f5f5", "#ffffff", expect.any(String), expect.any(String)]],
    ["#000000", [expect.any(String), expect.any(String), "#000000", "#0a0a0a", "#0b0a0a"]],
  ])("of %s", (color, shades) => {
    expect(accentShades(color)).toEqual(shades);
  });

  it("reads the short form and refuses what is no colour", () => {
    expect(accentShades("#fff")?.[0]).toBe("#f5f5f5");
    expect(accentShades("green")).toBeNull();
  });

  it("are set inline on the root element and removed again for no accent", () => {
    const root = document.createElement("html");
    applyAccent(root, "#3b82f6");
    expect(root.style.getPropertyValue("--color-vizad-700")).toBe("#0550cb");
    applyAccent(root, null);
    expect(root.style.getPropertyValue("--color-vizad-300")).toBe("");
  });
});

describe("appearance", () => {
  function fakeWindow(light: boolean) {
    const listeners = new Set<() => void>();
    const query = {
      matches: light,
      addEventListener: (_: string, listener: () => void) => listeners.add(listener),
      removeEventListener: (_: string, listener: () => void) => listeners.delete(listener),
    };
    const host = { matchMedia: () => query } as unknown as Window;
    const change = (nowLight: boolean) => {
      query.matches = nowLight;
      listeners.forEach((listener) => listener());
    };
    return { host, change, listeners };
  }

  it("follows the system preference for theme system, until cleaned up", () => {
    const root = document.createElement("html");
    const system = fakeWindow(true);
    const stop = applyAppearance(root, { theme: "system" }, system.host);
    expect(root.className).toBe("theme-light");
    system.change(false);
    expect(root.className).toBe("");
    stop();
    expect(system.listeners.size).toBe(0);
  });

  it("puts one theme class and the two overlays on the root element", () => {
    const root = document.createElement("html");
    applyAppearance(root, { theme: "vizad-nord", highContrast: true, reduceMotion: true });
    expect([...root.classList].sort()).toEqual(["reduce-motion", "theme-contrast", "theme-nord"]);
    applyAppearance(root, { theme: "vizad-grey" });
    expect([...root.classList]).toEqual(["theme-grey"]);
    // A hand-edited value outside the catalogue gives the default look and follows nothing.
    const system = fakeWindow(true);
    applyAppearance(root, { theme: "auto" }, system.host);
    expect([...root.classList]).toEqual([]);
    expect(system.listeners.size).toBe(0);
  });
});
