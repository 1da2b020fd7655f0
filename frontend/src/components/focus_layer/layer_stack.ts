// The open focus layers of a document: the one on top holds the focus (Tab and Shift+Tab wrap
// inside it), everything under it is inert, and a layer that closes gives the focus back to what
// opened it. One stack per document, made when the first layer or page base asks for it.
import { focusable, inertParts, isTabKey, markOf, returnTarget, startStop, tabStops, topLayer, wrapIndex, type FocusMark, type LayerLevel } from "./focus_rules";

/** What had the focus when a layer was drawn: the opener, then the elements focused before it. */
export interface FocusPlace {
  marks: FocusMark[];
}

interface Layer {
  element: HTMLElement;
  level: LayerLevel;
  order: number;
  place: FocusPlace;
  /** The layer's element that last had the focus, for when the layer is on top again. */
  last: Element | null;
}

// Enough to step past a closed menu and the button that opened it.
const kRememberedFocus = 6;

export class LayerStack {
  private readonly layers: Layer[] = [];
  private readonly bases = new Set<Element>();
  /** The elements this stack made inert (and so may make live again). */
  private readonly inerted = new Set<Element>();
  private readonly recent: FocusMark[] = [];
  private opened = 0;
  /** A Tab key is being handled: its direction, and whether the focus was in the top layer. */
  private tabbing: { backwards: boolean; fromTop: boolean } | null = null;
  /** Watches a top layer that had nothing to focus when it opened. */
  private waiting: MutationObserver | null = null;

  constructor(private readonly document: Document) {
    document.addEventListener("focusin", this.onFocusIn, true);
    document.defaultView?.addEventListener("keydown", this.onTabSeen, true);
    document.addEventListener("keydown", this.onTab);
  }

  /** What has the focus now, for the layer about to be drawn. */
  remember(): FocusPlace {
    const active = this.document.activeElement;
    const opener = active !== null && active !== this.document.body ? [markOf(active)] : [];
    return { marks: [...opener, ...[...this.recent].reverse().filter((mark) => mark.element !== active)] };
  }

  /** The page under every layer (the title bar, the sidebar, the views): inert while one is open. */
  addBase(element: Element): () => void {
    this.bases.add(element);
    this.applyInert();
    return () => {
      this.bases.delete(element);
      this.applyInert();
    };
  }

  open(element: HTMLElement, level: LayerLevel, place: FocusPlace): () => void {
    const layer: Layer = { element, level, order: ++this.opened, place, last: null };
    this.layers.push(layer);
    if (this.top() === layer) this.enter(layer);
    this.applyInert();
    return () => this.close(layer);
  }

  private close(layer: Layer): void {
    const wasTop = this.top() === layer;
    if (wasTop) this.stopWaiting();
    this.layers.splice(this.layers.indexOf(layer), 1);
    // A layer opened from this one goes back to where this one would have.
    for (const other of this.layers) {
      const opener = other.place.marks[0]?.element;
      if (opener && layer.element.contains(opener)) other.place = layer.place;
    }
    this.applyInert();
    if (!wasTop) return;
    const next = this.top();
    const target = returnTarget(
      layer.place.marks,
      (element) => (next ? next.element.contains(element) : true),
      (element) => element === this.document.body || element === this.document.documentElement || this.bases.has(element),
    );
    if (target) target.focus();
    else if (next) this.enter(next);
    else this.landing()?.focus();
  }

  /**
   * Where the focus lands after a layer that nothing opened (one of the start, one an event
   * opened): the first stop of the page's main region, rather than none at all, from where the
   * browser's next Tab would leave the page.
   */
  private landing(): HTMLElement | null {
    for (const base of this.bases) {
      const stop = tabStops(base.querySelector("main") ?? base)[0];
      if (stop) return stop;
    }
    return null;
  }

  /** The level of the innermost layer that holds `element` ("page" for the page under them). */
  levelOf(element: Element): LayerLevel {
    let inner: Layer | null = null;
    for (const layer of this.layers) {
      if (layer.element.contains(element) && (inner === null || inner.element.contains(layer.element))) inner = layer;
    }
    return inner?.level ?? "page";
  }

  /**
   * Moves the focus to the Tab stop after `element` (before it when `backwards`) among the stops
   * of the top layer or, with none open, of the page: what Tab does from a control whose popup
   * had the focus.
   */
  moveFrom(element: HTMLElement, backwards: boolean): void {
    const top = this.top();
    const stops = tabStops(top ? top.element : this.document.body);
    if (stops.length === 0) return;
    const at = stops.indexOf(element);
    const index = at < 0 ? 0 : (at + (backwards ? -1 : 1) + stops.length) % stops.length;
    stops[index].focus();
  }

  private top(): Layer | null {
    return topLayer(this.layers);
  }

  /** The layer is now on top: the focus goes in unless it is there already. */
  private enter(layer: Layer): void {
    this.stopWaiting();
    const active = this.document.activeElement;
    if (active !== null && layer.element.contains(active)) return;
    const back = layer.last !== null && layer.element.contains(layer.last) && focusable(layer.last) ? layer.last : null;
    const target = back ?? startStop(layer.element);
    if (target !== null) {
      target.focus();
      return;
    }
    // Nothing to focus yet (a dialog still loading what it shows): the first control that comes
    // takes the focus, unless the player has put it somewhere meanwhile.
    const Observer = this.document.defaultView?.MutationObserver;
    if (Observer === undefined) return;
    this.waiting = new Observer(() => {
      if (this.top() !== layer || !this.focusLost()) return this.stopWaiting();
      const stop = startStop(layer.element);
      if (stop === null) return;
      this.stopWaiting();
      stop.focus();
    });
    this.waiting.observe(layer.element, { childList: true, subtree: true, attributes: true, attributeFilter: ["disabled", "hidden", "inert"] });
  }

  private stopWaiting(): void {
    this.waiting?.disconnect();
    this.waiting = null;
  }

  /** No element has the focus, or one that went inert under a layer. */
  private focusLost(): boolean {
    const active = this.document.activeElement;
    return active === null || active === this.document.body || active.closest("[inert]") !== null;
  }

  private applyInert(): void {
    const top = this.top();
    const wanted = new Set<Element>();
    if (top !== null) {
      const under = [...this.bases, ...this.layers.filter((layer) => layer !== top).map((layer) => layer.element)];
      for (const element of under) for (const part of inertParts(top.element, element)) wanted.add(part);
    }
    for (const element of [...this.inerted]) {
      if (wanted.has(element)) continue;
      element.removeAttribute("inert");
      this.inerted.delete(element);
    }
    for (const element of wanted) {
      // An element inert of its own (a closed section) stays the page's to change.
      if (element.hasAttribute("inert")) continue;
      element.setAttribute("inert", "");
      this.inerted.add(element);
    }
  }

  private readonly onFocusIn = (event: FocusEvent) => {
    const target = event.target;
    if (!(target instanceof Element)) return;
    this.recent.push(markOf(target));
    if (this.recent.length > kRememberedFocus) this.recent.shift();
    const top = this.top();
    if (top === null) return;
    if (top.element.contains(target)) {
      top.last = target;
      return;
    }
    // A Tab that the browser moved out of the top layer (past a stop the rules did not see).
    if (this.tabbing?.fromTop) {
      const stops = tabStops(top.element);
      (this.tabbing.backwards ? stops[stops.length - 1] : stops[0])?.focus();
    }
  };

  private readonly onTabSeen = (event: KeyboardEvent) => {
    if (!isTabKey(event)) return;
    const top = this.top();
    const active = this.document.activeElement;
    this.tabbing = { backwards: event.shiftKey, fromTop: top !== null && active !== null && top.element.contains(active) };
    setTimeout(() => {
      this.tabbing = null;
    }, 0);
  };

  // After the page's own handlers: a control that uses Tab itself (the palette's completion) wins.
  private readonly onTab = (event: KeyboardEvent) => {
    if (!isTabKey(event) || event.defaultPrevented || event.ctrlKey || event.altKey || event.metaKey) return;
    const top = this.top();
    if (top === null) return;
    const active = this.document.activeElement;
    const inside = active !== null && top.element.contains(active);
    // The focus is in a popup of the layer (a colour picker): the browser moves it on from there.
    if (!inside && !this.focusLost()) return;
    const stops = tabStops(top.element);
    const index = wrapIndex(stops.length, inside ? stops.indexOf(active as HTMLElement) : -1, inside, event.shiftKey);
    if (index === null) return;
    event.preventDefault();
    if (index >= 0) stops[index].focus();
  };
}

const stacks = new WeakMap<Document, LayerStack>();

export function layerStack(document: Document): LayerStack {
  let stack = stacks.get(document);
  if (stack === undefined) {
    stack = new LayerStack(document);
    stacks.set(document, stack);
  }
  return stack;
}
