// What a pending pack needs of the user before its install: the back end's answer read into
// optional components, blocked files or flavor groups, and the files left to fetch by hand. The
// pack's own files name these entries: an empty id or file name drops one, an empty name falls
// back to it.
import * as api from "../../api";
import type { OptionalMod, PreflightFile } from "../../api/commands.generated";
import { readFlavorGroups, type PickerGroup } from "../../components/flavor_picker";
import type { PendingPack } from "./pending_pack";

/** An optional mod as read: a null description is empty, an empty side null. */
export type OptionalComponent = Pick<OptionalMod, "id" | "name" | "default"> & { description: string; side: string | null };

/** A file the platform will not hand out, as read: the keys the manual download uses. */
export type BlockedFile = Pick<PreflightFile, "id" | "name" | "filename" | "url" | "sha1" | "required">;

/** What the preflight found: flavors to decide, or optional content (maybe none) and blocked files. */
export type PreflightAnswer =
  | { kind: "flavors"; groups: PickerGroup[] }
  | { kind: "optional"; components: OptionalComponent[]; blocked: BlockedFile[] };

export function readComponents(answer: readonly OptionalMod[]): OptionalComponent[] {
  return answer
    .filter((entry) => entry.id !== "")
    .map(({ id, name, description, side, default: isDefault }) => ({
      id,
      name: name || id,
      description: description ?? "",
      side: side || null,
      default: isDefault,
    }));
}

export function readBlocked(answer: readonly PreflightFile[]): BlockedFile[] {
  return answer
    .filter((entry) => entry.filename !== "")
    .map(({ id, name, filename, url, sha1, required }) => ({ id, name: name || filename, filename, url, sha1: sha1 || null, required }));
}

/** Asks the back end what the pack holds; the question depends on the kind of pack. */
export async function askPreflight(pack: PendingPack): Promise<PreflightAnswer> {
  if (pack.kind === "packwiz") {
    if (pack.unsup) return { kind: "flavors", groups: readFlavorGroups(await api.inspectPackwizFlavors(pack.url)) };
    return { kind: "optional", components: readComponents(await api.inspectPackwiz(pack.url)), blocked: [] };
  }
  const answer =
    pack.kind === "modpack"
      ? await api.preflightModpack(pack.source, pack.projectId, pack.versionId)
      : await api.preflightModpackFile(pack.path, pack.source);
  return { kind: "optional", components: readComponents(answer.optional), blocked: readBlocked(answer.blocked) };
}

/** The blocked files the install cannot do without: the required ones and the chosen optional ones. */
export function neededByHand(blocked: readonly BlockedFile[], chosen: readonly string[]): BlockedFile[] {
  return blocked.filter((file) => file.required || chosen.includes(file.id));
}

/** The needed file that a picked path stands for: its last component, compared without case. */
export function matchPickedFile(needed: readonly BlockedFile[], path: string): BlockedFile | null {
  const name = (path.replace(/\\/g, "/").split("/").pop() ?? "").toLowerCase();
  return needed.find((file) => file.filename.toLowerCase() === name) ?? null;
}

