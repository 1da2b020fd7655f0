// Where a card menu opened by a right-click stands: from the pointer, upwards when the pointer is
// in the window's last 380 px (a full menu would not fit below it), else downwards.
export const cardMenuWidth = 224;
const menuHeight = 380;
const edge = 12;

export interface PointerMenuPlace {
  left: number;
  /** Downwards: the menu's top edge. */
  top?: number;
  /** Upwards: the menu's bottom edge, from the window's bottom. */
  bottom?: number;
  maxHeight: number;
}

export function pointerMenuPlace(x: number, y: number, windowWidth: number, windowHeight: number): PointerMenuPlace {
  const left = Math.min(x, windowWidth - (cardMenuWidth + 8));
  if (y > windowHeight - menuHeight) {
    return { left, bottom: windowHeight - y, maxHeight: Math.min(menuHeight, y - edge) };
  }
  return { left, top: y, maxHeight: Math.min(menuHeight, windowHeight - y - edge) };
}

/** The menu's scrolling list: the menu's height less its header, at least 140 px. */
export function menuListHeight(maxHeight: number): number {
  return Math.max(140, maxHeight - 56);
}
