// Mounting a widget for its tests, and the few DOM events they need, dispatched the way React
// listens for them.
import { act, type ReactNode } from "react";
import { createRoot, type Root } from "react-dom/client";
import { vi } from "vitest";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const mounted: { root: Root; container: HTMLElement }[] = [];

export interface Mounted {
  container: HTMLElement;
  rerender(element: ReactNode): void;
}

export function mount(element: ReactNode): Mounted {
  const container = document.createElement("div");
  document.body.append(container);
  const root = createRoot(container);
  act(() => root.render(element));
  mounted.push({ root, container });
  return { container, rerender: (next) => act(() => root.render(next)) };
}

/** Unmounts everything (portals included) and empties the page. */
export function unmountAll(): void {
  for (const { root } of mounted.splice(0)) act(() => root.unmount());
  document.body.innerHTML = "";
}

export function click(element: Element): void {
  act(() => (element as HTMLElement).click());
}

/** Types a whole text into an input, as one change. */
export function typeText(input: HTMLInputElement, text: string): void {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
  act(() => {
    setter.call(input, text);
    input.dispatchEvent(new Event("input", { bubbles: true }));
  });
}

/** Types into a field and leaves it, which commits. */
export function commitText(input: HTMLInputElement, text: string): void {
  act(() => input.focus());
  typeText(input, text);
  act(() => input.blur());
}

export function pointer(type: "pointerover" | "pointerout", target: Element, related: Element | null = null): void {
  act(() => {
    target.dispatchEvent(new MouseEvent(type, { bubbles: true, relatedTarget: related }));
  });
}

export function mouse(type: "mouseover" | "mouseout" | "mousedown", target: EventTarget, related: Element | null = null): void {
  act(() => {
    target.dispatchEvent(new MouseEvent(type, { bubbles: true, relatedTarget: related }));
  });
}

export function advance(ms: number): void {
  act(() => {
    vi.advanceTimersByTime(ms);
  });
}
