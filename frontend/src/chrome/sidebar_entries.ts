// What the sidebar and the instance tab bar offer, and when an entry is hidden or disabled.
import { Boxes, Camera, FolderSync, Globe, LayoutGrid, Package, Play, Server, Settings, Shirt, type LucideIcon } from "lucide-react";
import { needsInstance, type ViewId } from "../store/views";

export interface NavEntry {
  view: ViewId;
  /** Its label's message key. */
  label: string;
  icon: LucideIcon;
  classic: boolean;
  advanced: boolean;
}

export const navEntries: readonly NavEntry[] = [
  { view: "instances", label: "sidebar.instances", icon: LayoutGrid, classic: true, advanced: false },
  { view: "play", label: "sidebar.play", icon: Play, classic: true, advanced: false },
  { view: "mods", label: "sidebar.content", icon: Package, classic: true, advanced: false },
  { view: "worlds", label: "sidebar.worlds", icon: Globe, classic: true, advanced: false },
  { view: "servers", label: "sidebar.servers", icon: Server, classic: true, advanced: false },
  { view: "schematics", label: "sidebar.schematics", icon: Boxes, classic: true, advanced: false },
  { view: "skin", label: "sidebar.skins", icon: Shirt, classic: true, advanced: true },
  { view: "screenshots", label: "sidebar.screenshots", icon: Camera, classic: true, advanced: false },
  { view: "global-files", label: "sidebar.globalFiles", icon: FolderSync, classic: true, advanced: true },
  { view: "settings", label: "sidebar.settings", icon: Settings, classic: true, advanced: true },
];

export function layoutEntries(advancedMode: boolean): NavEntry[] {
  return navEntries.filter((entry) => (advancedMode ? entry.advanced : entry.classic));
}

export interface EntryConditions {
  hasInstance: boolean;
  skinsAvailable: boolean;
  schematicsAvailable: boolean;
  globalFilesAvailable: boolean;
}

export interface EntryState {
  /** Folded away and out of the keyboard order: a feature that is switched off. */
  hidden: boolean;
  disabled: boolean;
  /** The message key of the tooltip saying why it is disabled. */
  reason: string | null;
}

export function entryState(view: ViewId, conditions: EntryConditions): EntryState {
  const hidden =
    (view === "schematics" && !conditions.schematicsAvailable) ||
    (view === "global-files" && !conditions.globalFilesAvailable);
  if (hidden) return { hidden, disabled: true, reason: null };
  if (!conditions.hasInstance && needsInstance(view))
    return { hidden, disabled: true, reason: "sidebar.selectInstanceFirst" };
  if (view === "skin" && !conditions.skinsAvailable) return { hidden, disabled: true, reason: "sidebar.skinsNeedAccount" };
  return { hidden, disabled: false, reason: null };
}

/** `instances` stays lit while one instance's settings are shown. */
export function entryActive(entry: ViewId, current: ViewId): boolean {
  return entry === current || (entry === "instances" && current === "instance-settings");
}

export interface TabEntry {
  view: ViewId;
  label: string;
  /** A separator stands before it. */
  separated?: boolean;
}

export const instanceTabs: readonly TabEntry[] = [
  { view: "play", label: "sidebar.overview" },
  { view: "mods", label: "sidebar.content" },
  { view: "worlds", label: "sidebar.worlds" },
  { view: "servers", label: "sidebar.servers" },
  { view: "schematics", label: "sidebar.schematics" },
  { view: "screenshots", label: "sidebar.screenshots" },
  { view: "instance-settings", label: "instanceSettings.title", separated: true },
];

/** The palette's key hint: the Mac's own sign there, the Linux and Windows form elsewhere. */
export function paletteShortcut(platform: string, userAgent: string): string {
  return /mac/i.test(platform) || /mac/i.test(userAgent) ? "⌘K" : "Ctrl K";
}
