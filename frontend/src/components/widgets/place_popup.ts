// Where a popup opens next to its anchor: downwards unless it would not fit there and there is
// more room above.
import { popupGap, popupMargin, popupMaxHeight, popupMinHeight } from "./constants";

export interface PopupPlace {
  placement: "below" | "above";
  /** Below: the popup's top edge, from the window's top. */
  top?: number;
  /** Above: the popup's bottom edge, from the window's bottom (as CSS `bottom`). */
  bottom?: number;
  maxHeight: number;
}

export function placePopup(
  anchor: Pick<DOMRect, "top" | "bottom">,
  maxHeight: number = popupMaxHeight,
  margin: number = popupMargin,
  windowHeight: number = window.innerHeight,
): PopupPlace {
  const below = windowHeight - anchor.bottom - margin;
  const above = anchor.top - margin;
  if (below < maxHeight && above > below) {
    return {
      placement: "above",
      bottom: windowHeight - anchor.top + popupGap,
      maxHeight: Math.max(popupMinHeight, Math.min(maxHeight, above)),
    };
  }
  return {
    placement: "below",
    top: anchor.bottom + popupGap,
    maxHeight: Math.max(popupMinHeight, Math.min(maxHeight, below)),
  };
}
