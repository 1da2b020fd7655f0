// The fixed numbers that the shared widgets and hooks agree on.

/** Memory caps in MB: the normal one, and the one the high-memory switch allows. */
export const normalMemoryCap = 16_384;
export const highMemoryCap = 65_536;
export const memoryStep = 512;
export const smallestMaxMemory = 1_024;
export const smallestMinMemory = 512;

/** How long a dialog's exit animation plays before its close handler runs. */
export const dialogExitDelay = 190;

export const popupMaxHeight = 256;
export const popupMinHeight = 96;
/** Distance kept to the window edge, and to the anchor. */
export const popupMargin = 8;
export const popupGap = 4;

export const progressiveStep = 48;

export const tooltipDelay = 420;
/** An element closer than this to the window's top gets its tooltip below it. */
export const tooltipEdge = 48;
export const tooltipGap = 8;
