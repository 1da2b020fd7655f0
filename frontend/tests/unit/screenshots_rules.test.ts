import { describe, expect, it } from "vitest";
import { shownScreenshots, steppedPosition, type ScreenshotEntry } from "../../src/views/screenshots/screenshot_rules";
import { createThumbSource } from "../../src/views/screenshots/thumb_queue";

/** A fake `screenshot_thumb`: every call waits until the test answers it. */
function fakeThumbs() {
  const calls: { path: string; large: boolean; answer: (url: string) => void; fail: (text: string) => void }[] = [];
  const fetchThumb = (path: string, large: boolean) =>
    new Promise<string>((answer, fail) => calls.push({ path, large, answer, fail }));
  const asked = () => calls.map((call) => `${call.path}${call.large ? ":l" : ":s"}`);
  return { calls, fetchThumb, asked };
}

const flush = async () => {
  for (let round = 0; round < 5; round++) await Promise.resolve();
};

describe("the thumbnail queue", () => {
  it("runs two at a time, puts a large request ahead of waiting small ones and starts the next as one ends", async () => {
    const thumbs = fakeThumbs();
    const source = createThumbSource(thumbs.fetchThumb);
    for (const path of ["a", "b", "c", "d"]) source.load(path, false).catch(() => undefined);
    void source.load("d", true);
    await flush();
    expect(thumbs.asked()).toEqual(["d:l", "a:s"]);
    void source.load("e", true);

    thumbs.calls[0].answer("/t/d");
    await flush();
    expect(thumbs.asked()).toEqual(["d:l", "a:s", "e:l"]);
    thumbs.calls[1].fail("no decoder");
    await flush();
    expect(thumbs.asked()).toEqual(["d:l", "a:s", "e:l", "b:s"]);
  });

  it("asks for each path and size once, and keeps the answer for later requests", async () => {
    const thumbs = fakeThumbs();
    const source = createThumbSource(thumbs.fetchThumb);
    const first = source.load("a", false);
    const second = source.load("a", false);
    void source.load("a", true);
    await flush();
    expect(thumbs.asked()).toEqual(["a:l", "a:s"]);
    expect(source.cached("a", false)).toBeNull();

    thumbs.calls[1].answer("/t/a-small");
    expect(await first).toBe("/t/a-small");
    expect(await second).toBe("/t/a-small");
    expect(source.cached("a", false)).toBe("/t/a-small");
    expect(source.cached("a", true)).toBeNull();
    expect(await source.load("a", false)).toBe("/t/a-small");
    expect(thumbs.asked()).toEqual(["a:l", "a:s"]);
  });

  it("keeps no failure: a later request asks again, and a failure frees its place", async () => {
    const thumbs = fakeThumbs();
    const source = createThumbSource(thumbs.fetchThumb, 1);
    const failing = source.load("a", false);
    void source.load("b", false);
    await flush();
    thumbs.calls[0].fail("broken file");
    await expect(failing).rejects.toBe("broken file");
    await flush();
    expect(thumbs.asked()).toEqual(["a:s", "b:s"]);
    void source.load("a", false);
    thumbs.calls[1].answer("/t/b");
    await flush();
    expect(thumbs.asked()).toEqual(["a:s", "b:s", "a:s"]);
  });

  it("asks for what shows first, nearest next, and never for a tile that went before its turn", async () => {
    const thumbs = fakeThumbs();
    const source = createThumbSource(thumbs.fetchThumb);
    // Tiles by their distance from the view, which scrolling changes.
    const places = new Map<string, number>();
    const wish = (path: string) => source.want(path, false, () => places.get(path) ?? Infinity);
    const wishes = new Map(["a", "b", "c", "d", "e", "f", "g"].map((path, at) => {
      places.set(path, at < 2 ? 0 : 100 * at);
      return [path, wish(path)];
    }));
    await flush();
    expect(thumbs.asked()).toEqual(["a:s", "b:s"]);

    // A jump: c and d scrolled far away and went; g and f show now, f above g.
    for (const gone of ["c", "d"]) wishes.get(gone)!.drop();
    places.set("f", 0);
    places.set("g", 0);
    places.set("e", 40);
    thumbs.calls[0].answer("/t/a");
    thumbs.calls[1].answer("/t/b");
    await flush();
    expect(thumbs.asked()).toEqual(["a:s", "b:s", "f:s", "g:s"]);
    thumbs.calls[2].answer("/t/f");
    thumbs.calls[3].answer("/t/g");
    await flush();
    expect(thumbs.asked()).toEqual(["a:s", "b:s", "f:s", "g:s", "e:s"]);
    thumbs.calls[4].answer("/t/e");
    await flush();
    expect(thumbs.asked()).toHaveLength(5);

    // A request kept by a second asker stays when the first drops it; asked again once both went.
    const first = wish("c");
    const second = wish("c");
    first.drop();
    await flush();
    expect(thumbs.asked().at(-1)).toBe("c:s");
    const once = wish("d");
    once.drop();
    wish("d");
    await flush();
    expect(thumbs.asked().filter((call) => call === "d:s")).toHaveLength(1);
    second.drop();
  });

  it("counts a fetch that throws at once as a failure and goes on", async () => {
    const asked: string[] = [];
    const source = createThumbSource((path) => {
      asked.push(path);
      if (path === "bad") throw new Error("refused");
      return Promise.resolve(`/t/${path}`);
    });
    await expect(source.load("bad", false)).rejects.toThrow("refused");
    await flush();
    expect(await source.load("good", false)).toBe("/t/good");
    expect(asked).toEqual(["bad", "good"]);
  });
});

const entry = (name: string, instance: string, modified: number, starred = false): ScreenshotEntry => ({
  name,
  path: `/data/instances/${instance}/minecraft/screenshots/${name}`,
  modified,
  size: 1000,
  instance,
  starred,
});

describe("the shown screenshots", () => {
  const entries = [
    entry("old.png", "sky", 100),
    entry("new.png", "sky", 300),
    entry("kept.png", "sky", 50, true),
    entry("other.png", "cave", 400),
    entry("other-star.png", "cave", 10, true),
  ];
  const names = (list: ScreenshotEntry[]) => list.map((shot) => shot.name);

  it.each([
    ["this", false, "sky", ["kept.png", "new.png", "old.png"]],
    ["this", true, "sky", ["kept.png"]],
    ["all", false, "sky", ["kept.png", "other-star.png", "other.png", "new.png", "old.png"]],
    ["all", true, "sky", ["kept.png", "other-star.png"]],
    ["this", false, "empty", []],
    ["all", false, "empty", ["kept.png", "other-star.png", "other.png", "new.png", "old.png"]],
  ] as const)("scope %s, starred only %s, selected %s", (scope, starredOnly, instanceId, expected) => {
    expect(names(shownScreenshots(entries, { scope, starredOnly, instanceId }))).toEqual(expected);
  });
});

describe("viewer steps", () => {
  it.each([
    [0, 1, 3, 1],
    [2, 1, 3, 0],
    [0, -1, 3, 2],
    [0, 1, 1, 0],
    [0, -1, 1, 0],
  ])("from %i by %i of %i lands on %i", (position, step, count, expected) => {
    expect(steppedPosition(position, step, count)).toBe(expected);
  });
});
