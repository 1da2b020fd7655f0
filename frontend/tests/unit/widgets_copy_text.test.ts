import { afterEach, describe, expect, it, vi } from "vitest";
import { copyText } from "../../src/api/shell";

const original = Object.getOwnPropertyDescriptor(navigator, "clipboard");

function withClipboard(writeText: ((text: string) => Promise<void>) | null) {
  Object.defineProperty(navigator, "clipboard", { configurable: true, value: writeText ? { writeText } : undefined });
}

/** Records what the copy command would copy: the selected text of the focused text area. */
function recordCopies(behaviour: "copies" | "throws" = "copies") {
  const copied: string[] = [];
  Object.defineProperty(document, "execCommand", {
    configurable: true,
    value: vi.fn((command: string) => {
      if (behaviour === "throws") throw new Error("refused");
      const area = document.activeElement as HTMLTextAreaElement;
      if (command === "copy") copied.push(area.value.slice(area.selectionStart, area.selectionEnd));
      return true;
    }),
  });
  return copied;
}

afterEach(() => {
  if (original) Object.defineProperty(navigator, "clipboard", original);
  else delete (navigator as { clipboard?: unknown }).clipboard;
  delete (document as { execCommand?: unknown }).execCommand;
  document.body.innerHTML = "";
});

describe("copyText", () => {
  it("writes with the asynchronous clipboard when it accepts", async () => {
    const writeText = vi.fn(async () => undefined);
    withClipboard(writeText);
    const copied = recordCopies();
    await copyText("hello");
    expect(writeText).toHaveBeenCalledWith("hello");
    expect(copied).toEqual([]);
  });

  it.each([
    ["refuses", () => Promise.reject(new DOMException("not allowed", "NotAllowedError"))],
    ["is missing", null],
  ])("copies through a hidden text area when the clipboard %s", async (_, writeText) => {
    withClipboard(writeText);
    const copied = recordCopies();
    const input = document.createElement("input");
    document.body.append(input);
    input.focus();
    await copyText("line one\nline two");
    expect(copied).toEqual(["line one\nline two"]);
    expect(document.querySelector("textarea")).toBeNull();
    // The user's focus is back where it was.
    expect(document.activeElement).toBe(input);
  });

  it("resolves also when the copy command fails", async () => {
    withClipboard(null);
    recordCopies("throws");
    await expect(copyText("x")).resolves.toBeUndefined();
    expect(document.querySelector("textarea")).toBeNull();
  });
});
