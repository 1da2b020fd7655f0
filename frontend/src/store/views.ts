// The views of the main area, by their ids.

export type ViewId =
  | "play"
  | "instances"
  | "mods"
  | "worlds"
  | "servers"
  | "screenshots"
  | "schematics"
  | "skin"
  | "instance-settings"
  | "settings"
  | "global-files";

/** The views that show something of the selected instance, in this order. */
export const viewsNeedingInstance: readonly ViewId[] = [
  "play",
  "mods",
  "worlds",
  "servers",
  "schematics",
  "screenshots",
  "instance-settings",
];

export function needsInstance(view: ViewId): boolean {
  return viewsNeedingInstance.includes(view);
}

/** The views that have a one-time introduction card. */
export const viewsWithIntroduction: readonly ViewId[] = [
  "instances",
  "play",
  "mods",
  "worlds",
  "servers",
  "schematics",
  "screenshots",
  "skin",
  "global-files",
];
