import { existsSync, readFileSync } from "node:fs";
import { resolve } from "node:path";
import { describe, expect, it } from "vitest";
import { accentSwatches, defaultAccent, pickerTheme, themeAccent, themeChoices, themeIds } from "../../src/theme";

const frontend = `${resolve(__dirname, "../..")}/`;
const sheet = (name: string) => readFileSync(`${frontend}src/theme/${name}`, "utf8");

describe("theme catalogue", () => {
  it.each([
    ["vizad-ocean", "#06b6d4"],
    ["vizad-mocha", "#f97316"],
    ["vizad-nord", "#3b82f6"],
    ["vizad-rose", "#ec4899"],
    ["vizad-amethyst", "#8b5cf6"],
    ["vizad-crimson", "#ef4444"],
    ["vizad-forest", "#10b981"],
    ["system", null],
    ["vizad-dark", null],
    ["vizad-grey", null],
    ["vizad-light", null],
    ["auto", null],
    ["", null],
  ])("themeAccent(%j) is %j", (id, accent) => {
    expect(themeAccent(id)).toBe(accent);
  });

  it("lists every id once, in the registry's order, and the pickers' order besides", () => {
    expect(themeIds[0]).toBe("system");
    expect(themeIds.slice(1, 4)).toEqual(["vizad-dark", "vizad-light", "vizad-grey"]);
    expect(new Set(themeIds).size).toBe(11);
    expect(themeChoices.map((choice) => choice.id).sort()).toEqual([...themeIds].sort());
    expect(themeChoices.map((choice) => choice.labelKey).slice(0, 3)).toEqual(["theme.matchSystem", "theme.grey", "theme.oled"]);
    expect(themeChoices.at(-1)?.id).toBe("vizad-light");
  });

  it("shows a stored id outside the catalogue as Match system", () => {
    expect(pickerTheme("auto")).toBe("system");
    expect(pickerTheme(null)).toBe("system");
    expect(pickerTheme("vizad-nord")).toBe("vizad-nord");
  });

  it("has the default green and sixteen lower-case swatches", () => {
    expect(defaultAccent).toBe("#1fbf63");
    expect(accentSwatches).toHaveLength(16);
    expect(accentSwatches[0]).toBe("#34d27a");
    expect(accentSwatches.at(-1)).toBe("#9b9b9b");
    expect(accentSwatches.every((color) => /^#[0-9a-f]{6}$/.test(color))).toBe(true);
  });
});

describe("typography", () => {
  it.each([
    ["--font-sans", '"Inter", system-ui, "Segoe UI", sans-serif'],
    ["--font-mono", 'ui-monospace, "DejaVu Sans Mono", monospace'],
    ["--font-mc", '"minecraft", "Monocraft", monospace'],
  ])("%s is %s", (token, stack) => {
    const declared = new RegExp(`${token}:\\s*([^;]+);`).exec(sheet("themes.css"));
    expect(declared?.[1]).toBe(stack);
  });

  const faces = [...sheet("fonts.css").matchAll(/@font-face\s*{([^}]*)}/g)].map(([, body]) => ({
    family: /font-family:\s*"([^"]+)"/.exec(body)?.[1],
    weight: /font-weight:\s*(\d+(?: \d+)?)/.exec(body)?.[1],
    display: /font-display:\s*(\w+)/.exec(body)?.[1],
    src: /url\("([^"]+)"\)/.exec(body)?.[1] ?? "",
  }));

  it("declares Inter 400 to 700 and the pixel family's one face for 400 to 700, all swapping, no Monocraft", () => {
    const weights = (family: string) => [...new Set(faces.filter((face) => face.family === family).map((face) => face.weight))];
    expect(weights("Inter")).toEqual(["400", "500", "600", "700"]);
    expect(weights("minecraft")).toEqual(["400 700"]);
    expect(new Set(faces.map((face) => face.family))).toEqual(new Set(["Inter", "minecraft"]));
    expect(faces.every((face) => face.display === "swap")).toBe(true);
  });

  it("names font files that exist, and ships the pixel font's licence beside them", () => {
    for (const face of faces) expect(existsSync(`${frontend}node_modules/${face.src}`), face.src).toBe(true);
    expect(readFileSync(`${frontend}public/fonts/VT323-LICENSE.txt`, "utf8")).toContain("SIL Open Font License");
  });
});
