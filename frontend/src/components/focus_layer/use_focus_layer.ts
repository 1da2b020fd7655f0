// The hooks that put an element into its document's focus layers: the page's base, and a layer
// (a dialog, the palette, a viewer, the onboarding) for as long as its element is drawn.
import { useCallback, useRef, useState } from "react";
import type { LayerLevel } from "./focus_rules";
import { layerStack } from "./layer_stack";

/**
 * A callback ref for the page under every layer; while a layer is open it is inert, so that Tab
 * and the pointer reach nothing of it.
 */
export function useFocusBase(): (element: HTMLElement | null) => (() => void) | undefined {
  return useCallback((element: HTMLElement | null) => (element ? layerStack(element.ownerDocument).addBase(element) : undefined), []);
}

/**
 * A callback ref for a layer's outermost element (its backdrop). Drawn, it takes the focus when
 * it is on top (unless something of it has taken it already: an autofocused field) and keeps it
 * there; removed, it gives the focus back to what had it when the layer was first drawn.
 */
export function useFocusLayer(level: LayerLevel): (element: HTMLElement | null) => (() => void) | undefined {
  // Read while drawing, before a field of the layer autofocuses and before a menu that opened it
  // is gone.
  const [place] = useState(() => layerStack(document).remember());
  const levelAtOpen = useRef(level);
  return useCallback(
    (element: HTMLElement | null) => (element ? layerStack(element.ownerDocument).open(element, levelAtOpen.current, place) : undefined),
    [place],
  );
}

/** The level of the layer that holds `element`, for a popup that opens from it. */
export function layerLevelOf(element: Element): LayerLevel {
  return layerStack(element.ownerDocument).levelOf(element);
}

/** Tab's move on from `element`, for a popup that took the focus from it and has closed. */
export function moveFocusFrom(element: HTMLElement, backwards: boolean): void {
  layerStack(element.ownerDocument).moveFrom(element, backwards);
}
