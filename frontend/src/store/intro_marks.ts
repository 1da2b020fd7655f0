// Which views have a one-time introduction card, what it holds, and the marks of which were shown.
import { Camera, FolderSync, Globe, LayoutGrid, Package, Play, Server, Shirt, Boxes, type LucideIcon } from "lucide-react";
import { readStored, removeStored, writeStored } from "../storage";
import type { ViewId } from "./views";

export interface Introduction {
  /** The word of its message keys: `tabIntro.<word>Heading`, `tabIntro.<word><n>Title`. */
  word: string;
  steps: number;
  icon: LucideIcon;
}

export const introductions: Partial<Record<ViewId, Introduction>> = {
  instances: { word: "instances", steps: 3, icon: LayoutGrid },
  play: { word: "play", steps: 2, icon: Play },
  mods: { word: "content", steps: 2, icon: Package },
  worlds: { word: "worlds", steps: 2, icon: Globe },
  servers: { word: "servers", steps: 1, icon: Server },
  schematics: { word: "schematics", steps: 3, icon: Boxes },
  screenshots: { word: "screenshots", steps: 1, icon: Camera },
  skin: { word: "skin", steps: 3, icon: Shirt },
  "global-files": { word: "globalFiles", steps: 3, icon: FolderSync },
};

export function hasIntroduction(view: ViewId): boolean {
  return introductions[view] !== undefined;
}

const markKey = (view: ViewId) => `lx-tab-intro-${view}`;

/** Whether a view's introduction was shown; a storage that cannot be read counts as shown. */
export function isIntroShown(view: ViewId): boolean {
  return readStored(markKey(view), "1") !== null;
}

/** Written when the introduction is shown, not when it is dismissed; a refused write is lost. */
export function markIntroShown(view: ViewId): void {
  writeStored(markKey(view), "1");
}

/** Forgets every view's mark (replaying the onboarding shows the introductions again). */
export function clearIntroMarks(): void {
  for (const view of Object.keys(introductions) as ViewId[]) removeStored(markKey(view));
}
