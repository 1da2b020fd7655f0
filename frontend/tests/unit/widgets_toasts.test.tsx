import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { dismissToast, progressToast, toast, ToastStack } from "../../src/components/toasts";
import { advance, click, mount, pointer, unmountAll } from "./widgets_render";

const cards = () => [...document.querySelectorAll<HTMLElement>(".toast")];
const messages = () => cards().map((card) => card.querySelector(".toast-message")?.textContent);
const ids = () => cards().map((card) => card.dataset.toastId);
const card = (message: string) => cards().find((entry) => entry.querySelector(".toast-message")?.textContent === message)!;
const send = (raise: () => void) => act(raise);

beforeEach(() => {
  vi.useFakeTimers();
  mount(<ToastStack />);
});
afterEach(() => {
  unmountAll();
  vi.useRealTimers();
});

describe("toast stack", () => {
  it("keeps the newest five; a pushed-out toast's timer later removes nothing", () => {
    send(() => ["one", "two", "three", "four", "five", "six"].forEach((text) => toast(text)));
    expect(messages()).toEqual(["two", "three", "four", "five", "six"]);
    advance(1000);
    send(() => toast("seven"));
    // At 4,500 ms the first six timers fire (the pushed-out one's included); "seven" stays.
    advance(3500);
    expect(messages()).toEqual(["seven"]);
    advance(1000);
    expect(messages()).toEqual([]);
  });

  it("updates a progress toast in place, keeping its id, and never dismisses it by time", () => {
    send(() => {
      toast("before");
      progressToast("op:download", "Downloading", 10);
      toast("after");
    });
    const id = card("Downloading").dataset.toastId;
    send(() => progressToast("op:download", "Downloading more", 60));
    expect(messages()).toEqual(["before", "Downloading more", "after"]);
    expect(card("Downloading more").dataset.toastId).toBe(id);
    expect(card("Downloading more").querySelector<HTMLElement>(".toast-bar-fill")?.style.width).toBe("60%");
    advance(60_000);
    expect(messages()).toEqual(["Downloading more"]);
    send(() => dismissToast("unknown"));
    expect(messages()).toEqual(["Downloading more"]);
    send(() => dismissToast("op:download"));
    expect(messages()).toEqual([]);
  });

  it.each([
    ["0 %", 0, "0%", "0%", false],
    ["unknown amount", null, null, "40%", true],
    ["finished", 100, "100%", "100%", false],
  ])("draws progress %s", (_, progress, percent, bar, pulsing) => {
    send(() => progressToast("k", "Working", progress));
    const drawn = card("Working");
    expect(drawn.querySelector(".toast-percent")?.textContent ?? null).toBe(percent);
    expect(drawn.querySelector<HTMLElement>(".toast-bar-fill")?.style.width).toBe(bar);
    expect(drawn.querySelector(".toast-icon")?.classList.contains("pulse")).toBe(pulsing);
  });

  it("holds a hovered toast and removes it 2,500 ms after the pointer leaves", () => {
    send(() => toast("Saved", "success"));
    pointer("pointerover", card("Saved"), document.body);
    advance(10_000);
    expect(messages()).toEqual(["Saved"]);
    pointer("pointerout", card("Saved"), document.body);
    advance(2499);
    expect(messages()).toEqual(["Saved"]);
    advance(1);
    expect(messages()).toEqual([]);
  });

  it("brings a closed progress toast back at the bottom with its next update", () => {
    send(() => {
      progressToast("op", "Installing", 20);
      toast("hint");
    });
    click(card("Installing").querySelector(".toast-close")!);
    expect(messages()).toEqual(["hint"]);
    send(() => progressToast("op", "Installing", 30));
    expect(messages()).toEqual(["hint", "Installing"]);
    // Revived without a timer, like any progress toast.
    advance(10_000);
    expect(messages()).toEqual(["Installing"]);
  });

  it("offers cancel only with a cancel action and leaves the toast to its owner", () => {
    const cancel = vi.fn();
    send(() => {
      progressToast("a", "With cancel", 5, cancel);
      progressToast("b", "Without cancel", 5);
    });
    expect(card("Without cancel").querySelector(".toast-cancel")).toBeNull();
    click(card("With cancel").querySelector(".toast-cancel")!);
    expect(cancel).toHaveBeenCalledTimes(1);
    expect(messages()).toContain("With cancel");
  });

  it("keeps a failure's exact text behind Details", () => {
    send(() => {
      toast("Java 21 download failed: Couldn't reach 127.0.0.1:9", "error", "modpack error: GET http://127.0.0.1:9/x: Couldn't connect to server");
      toast("plain", "error");
    });
    const failed = card("Java 21 download failed: Couldn't reach 127.0.0.1:9");
    expect(failed.textContent).not.toContain("GET http");
    click(failed.querySelector<HTMLElement>(".toast-detail-toggle")!);
    expect(failed.querySelector(".toast-detail")?.textContent).toBe("modpack error: GET http://127.0.0.1:9/x: Couldn't connect to server");
    expect(card("plain").querySelector(".toast-detail-toggle")).toBeNull();
  });

  it("shows a line break as a new line and gives every toast a fresh id", () => {
    send(() => {
      toast("first line\nsecond line", "error");
      toast("other");
    });
    const drawn = cards()[0];
    expect(drawn.querySelectorAll(".toast-message br")).toHaveLength(1);
    expect(drawn.getAttribute("role")).toBe("alert");
    const [first, second] = ids().map(Number);
    expect(second).toBeGreaterThan(first);
  });

  it("reaches every mounted stack, and none once unmounted", () => {
    mount(<ToastStack />);
    send(() => toast("twice"));
    expect(document.querySelectorAll(".toast")).toHaveLength(2);
    unmountAll();
    expect(() => toast("lost")).not.toThrow();
  });
});
