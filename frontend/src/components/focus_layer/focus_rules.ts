// What the focus layers decide, apart from the listeners that act on it: which elements are Tab
// stops, where a layer's focus starts, where Tab wraps, which layer is on top, what lies under
// it, and where the focus goes back to when a layer closes.

/** The heights of the layers, lowest first, as their stacking draws them. */
export const layerLevels = ["page", "dialog", "top", "palette"] as const;
export type LayerLevel = (typeof layerLevels)[number];

/**
 * Whether a key event is Tab, with or without Shift. Told by the key's place as well as its
 * value: WebKitGTK gives Shift+Tab (the keyboard's Left Tab) the key "Unidentified".
 */
export function isTabKey(event: Pick<KeyboardEvent, "key" | "code">): boolean {
  return event.key === "Tab" || event.code === "Tab";
}

const candidates = [
  "a[href]",
  "area[href]",
  "button",
  "input",
  "select",
  "textarea",
  "iframe",
  "summary",
  "audio[controls]",
  "video[controls]",
  '[contenteditable]:not([contenteditable="false"])',
  "[tabindex]",
].join(",");

// Inputs that hold no typed value: controls, not fields.
const pressedInputs = new Set(["button", "submit", "reset", "checkbox", "radio", "range", "color", "file", "image"]);

interface VisibilityCheck {
  checkVisibility?: (options: Record<string, boolean>) => boolean;
}

/** Drawn and not hidden: by the browser's own check, else by the styles of it and what holds it. */
function shown(element: HTMLElement): boolean {
  const check = (element as VisibilityCheck).checkVisibility;
  if (typeof check === "function") return check.call(element, { checkVisibilityCSS: true, visibilityProperty: true });
  const view = element.ownerDocument.defaultView;
  for (let node: HTMLElement | null = element; node !== null; node = node.parentElement) {
    if (node.hidden || view?.getComputedStyle(node).display === "none") return false;
  }
  return view?.getComputedStyle(element).visibility !== "hidden";
}

/** Whether the focus can be put on `element` at all, by a click or by the code (a Tab stop or not). */
export function focusable(element: Element | null): element is HTMLElement {
  if (!(element instanceof HTMLElement) || !element.isConnected || !element.matches(candidates)) return false;
  if (element.matches(":disabled") || (element instanceof HTMLInputElement && element.type === "hidden")) return false;
  return element.closest("[inert]") === null && shown(element);
}

/**
 * The Tab stops inside `container`, in document order. A group of radio buttons is one stop: the
 * checked one, or its first while none is.
 */
export function tabStops(container: Element): HTMLElement[] {
  const stops: HTMLElement[] = [];
  const groups = new Set<string>();
  for (const element of container.querySelectorAll<HTMLElement>(candidates)) {
    if (element.tabIndex < 0 || !focusable(element)) continue;
    if (element instanceof HTMLInputElement && element.type === "radio" && element.name !== "") {
      const checked = [...container.querySelectorAll<HTMLInputElement>('input[type="radio"]:checked')].find((radio) => radio.name === element.name);
      if (checked ? checked !== element : groups.has(element.name)) continue;
      groups.add(element.name);
    }
    stops.push(element);
  }
  return stops;
}

/** A stop that takes typed text: a text input, a text area, a list box or an editable region. */
function isField(element: HTMLElement): boolean {
  if (element instanceof HTMLInputElement) return !pressedInputs.has(element.type) && !element.readOnly;
  if (element instanceof HTMLTextAreaElement) return !element.readOnly;
  return element instanceof HTMLSelectElement || element.isContentEditable;
}

/** Where a layer's focus starts: its first field, else its first control (null: it has none). */
export function startStop(container: Element): HTMLElement | null {
  const stops = tabStops(container);
  return stops.find(isField) ?? stops[0] ?? null;
}

/**
 * Where Tab (or Shift+Tab) takes the focus among `count` stops, from stop `at` (-1: the focus is on
 * no stop of the layer) while the focus is `inside` the layer or not: a stop's index to focus, -1
 * to keep the focus where it is, or null to let the browser move it (between two stops).
 */
export function wrapIndex(count: number, at: number, inside: boolean, backwards: boolean): number | null {
  if (count === 0) return -1;
  if (!inside) return backwards ? count - 1 : 0;
  if (at < 0) return null;
  if (backwards) return at === 0 ? count - 1 : null;
  return at === count - 1 ? 0 : null;
}

export interface StackedLayer {
  level: LayerLevel;
  /** Counts up with every opening. */
  order: number;
}

/** The layer the player sees on top: the highest level, and of those the newest. */
export function topLayer<T extends StackedLayer>(layers: readonly T[]): T | null {
  let top: T | null = null;
  for (const layer of layers) {
    const rank = layerLevels.indexOf(layer.level) - (top ? layerLevels.indexOf(top.level) : -1);
    if (top === null || rank > 0 || (rank === 0 && layer.order > top.order)) top = layer;
  }
  return top;
}

/**
 * What to make inert of `under` so that nothing but `top` takes the focus or the pointer: all of
 * it, or, when it holds the top layer (a confirmation drawn inside its dialog), everything of it
 * beside the path down to that layer.
 */
export function inertParts(top: Element, under: Element): Element[] {
  if (top.contains(under)) return [];
  if (!under.contains(top)) return [under];
  const parts: Element[] = [];
  for (let node: Element = top; node !== under && node.parentElement !== null; node = node.parentElement) {
    for (const sibling of node.parentElement.children) if (sibling !== node) parts.push(sibling);
  }
  return parts;
}

/** An element the focus was on, with the elements it lay in at the time, innermost first. */
export interface FocusMark {
  element: Element;
  within: readonly Element[];
}

export function markOf(element: Element): FocusMark {
  const within: Element[] = [];
  for (let node = element.parentElement; node !== null; node = node.parentElement) within.push(node);
  return { element, within };
}

/**
 * Where the focus goes back to, from `marks` (the opener first, then what had the focus before it,
 * newest first): the first mark still there that `accepts`; for a mark that is gone, the first
 * accepted stop of the nearest element it lay in that is still there, unless that is one of
 * `tooWide` (the page itself: its first stop is no place to come back to).
 */
export function returnTarget(marks: readonly FocusMark[], accepts: (element: HTMLElement) => boolean, tooWide: (element: Element) => boolean): HTMLElement | null {
  for (const mark of marks) {
    if (mark.element.isConnected) {
      if (focusable(mark.element) && accepts(mark.element)) return mark.element;
      continue;
    }
    const kept = mark.within.find((element) => element.isConnected);
    if (kept === undefined || tooWide(kept)) continue;
    const stop = tabStops(kept).find(accepts);
    if (stop) return stop;
  }
  return null;
}
