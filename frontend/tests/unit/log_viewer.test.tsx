import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setTransport } from "../../src/ipc/channel";
import { appendTail, emptyLog, lineLevel, maxLogLines, shownLines, type LogLevel } from "../../src/dialogs/log_lines";
import { LogViewerDialog } from "../../src/dialogs/log_viewer";
import { installShellDouble, type Answer } from "./shell_double";

const texts = (held: ReturnType<typeof emptyLog>) => shownLines(held).map((line) => line.text);

describe("held log lines", () => {
  it("completes a partial line with the next chunk, without a duplicate", () => {
    const first = appendTail(emptyLog(), { offset: 9, content: "one\ntwo\nthr", reset: false });
    expect(texts(first)).toEqual(["one", "two", "thr"]);
    expect(first.offset).toBe(9);
    const second = appendTail(first, { offset: 15, content: "ee\nfour", reset: false });
    expect(texts(second)).toEqual(["one", "two", "three", "four"]);
    // The unfinished line keeps the id it gets once complete, and the held lines stay the same objects.
    expect(shownLines(first)[2].id).toBe(shownLines(second)[2].id);
    expect(second.lines[0]).toBe(first.lines[0]);
  });

  it("drops everything on a reset, also with empty content", () => {
    const held = appendTail(emptyLog(), { offset: 8, content: "old\nhalf", reset: false });
    const reset = appendTail(held, { offset: 0, content: "", reset: true });
    expect(shownLines(reset)).toEqual([]);
    const next = appendTail(reset, { offset: 4, content: "new\n", reset: false });
    expect(shownLines(next)).toEqual([{ id: 0, text: "new", level: "default" }]);
  });

  it("keeps only the last 5,000 of 6,000 lines", () => {
    const content = Array.from({ length: 6000 }, (_, index) => `line ${index}\n`).join("");
    const held = appendTail(emptyLog(), { offset: content.length, content, reset: false });
    expect(held.lines).toHaveLength(maxLogLines);
    expect(held.lines[0]).toMatchObject({ id: 1000, text: "line 1000" });
    expect(held.lines.at(-1)).toMatchObject({ id: 5999, text: "line 5999" });
  });

  it("holds where the text starts while the part before it is left out, until a reset starts the log anew", () => {
    const path = "/data/instances/a/minecraft/logs/latest.log";
    const first = appendTail(emptyLog(), { offset: 9000, content: "end\n", reset: false, start: 8996, path });
    expect(first.leftOut).toEqual({ start: 8996, path });
    expect(texts(first)).toEqual(["end"]);
    // Reads on from the offset keep it; one that skipped again moves it.
    const more = appendTail(first, { offset: 9004, content: "more", reset: false });
    expect(more.leftOut).toEqual({ start: 8996, path });
    const skipped = appendTail(more, { offset: 30000, content: "far\n", reset: true, start: 29996, path });
    expect(skipped.leftOut).toEqual({ start: 29996, path });
    expect(texts(skipped)).toEqual(["far"]);
    // A new log read from its beginning has nothing left out; a start of 0 counts as none.
    expect(appendTail(skipped, { offset: 4, content: "new\n", reset: true }).leftOut).toBeNull();
    expect(appendTail(emptyLog(), { offset: 4, content: "new\n", reset: false, start: 0 }).leftOut).toBeNull();
    expect(appendTail(emptyLog(), { offset: 4, content: "x", reset: false, start: 7 }).leftOut).toEqual({ start: 7, path: "" });
  });
});

describe("line levels", () => {
  it.each<[string, LogLevel]>([
    ["[12:00:01] [Render thread/WARN]: Missing texture", "warn"],
    ["[12:00:01] [main/WARNING]: Old config", "warn"],
    ["[12:00:01] [main/info]: Loading 212 mods", "info"],
    ["[12:00:01] [Worker-3/ERROR]: Failed to load", "error"],
    ["[12:00:01] [main/FATAL]: Crashed", "error"],
    ["[12:00:01] [main/DEBUG]: tick", "debug"],
    ["[12:00:01] [main/TRACE]: detail", "debug"],
    // The first marker decides, even when a later one names another level.
    ["[main/INFO]: caught [Server/ERROR] in the text", "info"],
    ["java.lang.IllegalStateException: Not ready", "error"],
    ["Caused by: java.io.IOException", "error"],
    ["\tat net.minecraft.Main.main(Main.java:12)", "error"],
    ["  ... 12 more", "error"],
    // The stack and exception tests are case-sensitive.
    ["caused by: nothing", "default"],
    ["an exception happened", "default"],
    ["Loading resources", "default"],
  ])("%j is %s", (line, level) => {
    expect(lineLevel(line)).toBe(level);
  });
});

describe("the log viewer", () => {
  let root: Root | null = null;
  let writes: string[] = [];

  beforeEach(() => {
    (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
    writes = [];
    Object.defineProperty(navigator, "clipboard", {
      configurable: true,
      value: { writeText: async (text: string) => void writes.push(text) },
    });
  });

  afterEach(() => {
    act(() => root?.unmount());
    root = null;
    setTransport(null);
    vi.useRealTimers();
    (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = false;
  });

  function open(answers: Record<string, Answer>, live: boolean) {
    const shell = installShellDouble(answers);
    const container = document.createElement("div");
    root = createRoot(container);
    act(() =>
      root!.render(<LogViewerDialog instanceId="a" live={live} uploading={false} onUpload={() => {}} onClose={() => {}} />),
    );
    const rows = () => [...document.querySelectorAll(".log-line")].map((row) => row.textContent);
    return { shell, rows };
  }

  it("asks only for the lines it keeps, on opening and on every poll", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval"] });
    let offset = 0;
    const { shell } = open({ tail_log: () => ({ offset: (offset += 4), content: "abc\n", reset: false }) }, true);
    await act(() => vi.advanceTimersByTimeAsync(250));
    expect(shell.argsOf("tail_log")).toEqual([
      { instanceId: "a", offset: 0, lines: maxLogLines },
      { instanceId: "a", offset: 4, lines: maxLogLines },
    ]);
  });

  it("polls every 250 ms while live, from the last offset, never two reads at once", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval"] });
    let offset = 0;
    let release: (() => void) | null = null;
    const { shell, rows } = open(
      {
        tail_log: (args) => {
          expect(args.offset).toBe(offset);
          const content = `line ${offset}\n`;
          offset += 1;
          // The third read answers only when the test lets it.
          if (offset === 3) return new Promise((done) => (release = () => done({ offset, content, reset: false })));
          return { offset, content, reset: false };
        },
      },
      true,
    );
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(rows()).toEqual(["line 0"]);
    await act(() => vi.advanceTimersByTimeAsync(500));
    expect(shell.argsOf("tail_log")).toHaveLength(3);
    // The third is still out: the timer's next turns skip instead of reading from a stale offset.
    await act(() => vi.advanceTimersByTimeAsync(750));
    expect(shell.argsOf("tail_log")).toHaveLength(3);
    release!();
    await act(() => vi.advanceTimersByTimeAsync(250));
    expect(shell.argsOf("tail_log")).toHaveLength(4);
    expect(rows()).toEqual(["line 0", "line 1", "line 2", "line 3"]);
  });

  it("searches the lines, and copies what is shown when the whole log cannot be read", async () => {
    const { rows } = open(
      {
        tail_log: () => ({ offset: 40, content: "[main/INFO]: start\n[main/WARN]: slow\n[main/INFO]: stop", reset: false }),
        read_log: () => {
          throw "log gone";
        },
      },
      false,
    );
    await act(() => new Promise((done) => setTimeout(done, 0)));
    expect(rows()).toEqual(["[main/INFO]: start", "[main/WARN]: slow", "[main/INFO]: stop"]);
    expect(document.querySelector(".log-line.log-warn")?.textContent).toBe("[main/WARN]: slow");

    const search = document.querySelector<HTMLInputElement>('input[type="search"]')!;
    const type = (value: string) =>
      act(() => {
        const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
        setter.call(search, value);
        search.dispatchEvent(new Event("input", { bubbles: true }));
      });
    type("  INFO ");
    expect(rows()).toEqual(["[main/INFO]: start", "[main/INFO]: stop"]);
    const copy = [...document.querySelectorAll("button")].find((button) => button.querySelector(".lucide-copy"))!;
    await act(async () => {
      copy.click();
      await new Promise((done) => setTimeout(done, 0));
    });
    expect(writes).toEqual(["[main/INFO]: start\n[main/INFO]: stop"]);
    type("nothing");
    expect(rows()).toEqual([]);
    expect(document.querySelector(".log-viewer-note")?.textContent).toContain("nothing");
  });
});
