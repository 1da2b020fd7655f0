// How the instances screen groups the instances: tags, the featured section, "Your instances",
// one section per folder, and where a dragged card would land.
import type { Instance, InstanceFolder } from "../../api/types";

export type { InstanceFolder };

/** The folder colour of a folder without its own and without a launcher accent. */
export const fallbackFolderColour = "#1fbf63";

const loaderLabels: Readonly<Record<string, string>> = {
  neo_forge: "NeoForge",
  forge: "Forge",
  fabric: "Fabric",
  quilt: "Quilt",
  vanilla: "Vanilla",
};

export function loaderLabel(loader: unknown): string {
  const text = typeof loader === "string" ? loader : "";
  return loaderLabels[text] ?? text;
}

export function instanceTags(instance: Instance): string[] {
  return Array.isArray(instance.tags) ? instance.tags.filter((tag): tag is string => typeof tag === "string") : [];
}

export function folderIdOf(instance: Instance): string | null {
  return typeof instance.folder_id === "string" ? instance.folder_id : null;
}

export function gameVersionOf(instance: Instance): string {
  return typeof instance.minecraft_version === "string" ? instance.minecraft_version : "";
}

/** The folder list of the settings, with malformed entries left out. */
export function foldersOf(value: readonly InstanceFolder[] | null | undefined): InstanceFolder[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((folder) => {
    if (typeof folder !== "object" || folder === null) return [];
    if (typeof folder.id !== "string") return [];
    return [
      {
        id: folder.id,
        name: typeof folder.name === "string" ? folder.name : "",
        color: typeof folder.color === "string" ? folder.color : null,
        collapsed: folder.collapsed === true,
      },
    ];
  });
}

/** Every distinct tag of every instance, sorted. */
export function allTags(instances: readonly Instance[]): string[] {
  return [...new Set(instances.flatMap(instanceTags))].sort();
}

export interface ScreenSections {
  featured: Instance[];
  /** Non-featured instances without a (known) folder, pinned first. */
  own: Instance[];
  /** Per folder id, its non-featured instances, pinned first. */
  byFolder: Map<string, Instance[]>;
}

function pinnedFirst(list: Instance[]): Instance[] {
  return [...list.filter((instance) => instance.pinned === true), ...list.filter((instance) => instance.pinned !== true)];
}

export function buildSections(
  instances: readonly Instance[],
  folders: readonly InstanceFolder[],
  tagFilter: string | null,
  showFeatured: boolean,
): ScreenSections {
  const shown = tagFilter === null ? instances : instances.filter((instance) => instanceTags(instance).includes(tagFilter));
  const known = new Set(folders.map((folder) => folder.id));
  const featured = showFeatured ? shown.filter((instance) => instance.featured === true) : [];
  const mine = shown.filter((instance) => instance.featured !== true);
  const byFolder = new Map<string, Instance[]>();
  for (const folder of folders) {
    byFolder.set(folder.id, pinnedFirst(mine.filter((instance) => folderIdOf(instance) === folder.id)));
  }
  const own = pinnedFirst(mine.filter((instance) => {
    const folder = folderIdOf(instance);
    return folder === null || !known.has(folder);
  }));
  return { featured, own, byFolder };
}

/** How many cards the sections show in all. */
export function shownCount(sections: ScreenSections): number {
  let count = sections.featured.length + sections.own.length;
  for (const cards of sections.byFolder.values()) count += cards.length;
  return count;
}

const nameOrder = (a: string, b: string) => a.toLowerCase().localeCompare(b.toLowerCase());

/** How many leading cards of a section come before the dragged card. */
export function dropIndex(cards: readonly Instance[], dragged: Instance): number {
  const draggedPinned = dragged.pinned === true;
  let count = 0;
  for (const card of cards) {
    const pinned = card.pinned === true;
    const before = pinned !== draggedPinned ? pinned : nameOrder(card.name, dragged.name) < 0;
    if (!before) break;
    count++;
  }
  return count;
}

/** A new folder id: 12 characters of a random UUID, or of a time-and-random text without one. */
export function newFolderId(): string {
  const uuid = typeof crypto !== "undefined" && typeof crypto.randomUUID === "function" ? crypto.randomUUID() : null;
  return (uuid ?? `f${Date.now()}${Math.random().toString(36).slice(2)}`).slice(0, 12);
}

export function newFolder(name: string): InstanceFolder {
  return { id: newFolderId(), name, color: null, collapsed: false };
}

/**
 * Deleting a folder: every instance of the whole list in it (also those a tag filter hides)
 * leaves it, one save each, then the list without the folder.
 */
export function folderDeletion(
  instances: readonly Instance[],
  folders: readonly InstanceFolder[],
  folderId: string,
): { saves: Instance[]; folders: InstanceFolder[] } {
  return {
    saves: instances.filter((instance) => folderIdOf(instance) === folderId).map((instance) => ({ ...instance, folder_id: null })),
    folders: folders.filter((folder) => folder.id !== folderId),
  };
}

/** The colour a folder is drawn in. */
export function folderColour(folder: InstanceFolder, settingsAccent: string | null | undefined): string {
  return folder.color ?? settingsAccent ?? fallbackFolderColour;
}

/** The first file of a drop that is a pack (".zip" or ".mrpack", any case); null when none is. */
export function firstPackFile<T extends { name: string }>(files: readonly T[]): T | null {
  return files.find((file) => /\.(zip|mrpack)$/i.test(file.name)) ?? null;
}
