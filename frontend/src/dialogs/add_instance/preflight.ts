// What a pending pack needs of the user before its install: the back end's answer read into
// optional components, blocked files or flavor groups, and the files left to fetch by hand.
import * as api from "../../api";
import type { OptionalMod, PreflightFile } from "../../api/commands.generated";
import { readFlavorGroups, type PickerGroup } from "../../components/flavor_picker";
import type { PendingPack } from "./pending_pack";

/** An optional mod as read: a missing description is empty, a missing or empty side null. */
export type OptionalComponent = Pick<OptionalMod, "id" | "name" | "default"> & { description: string; side: string | null };

/** A file the platform will not hand out, as read: the keys the manual download uses. */
export type BlockedFile = Pick<PreflightFile, "id" | "name" | "filename" | "url" | "sha1" | "required">;

/** What the preflight found: flavors to decide, or optional content (maybe none) and blocked files. */
export type PreflightAnswer =
  | { kind: "flavors"; groups: PickerGroup[] }
  | { kind: "optional"; components: OptionalComponent[]; blocked: BlockedFile[] };

type Fields = Record<string, unknown>;

const fields = (value: unknown): Fields | null =>
  value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Fields) : null;
const text = (value: unknown): string => (typeof value === "string" ? value : "");
const list = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);

export function readComponents(answer: unknown): OptionalComponent[] {
  return list(answer).flatMap((value) => {
    const entry = fields(value);
    const id = text(entry?.id);
    if (!entry || id === "") return [];
    const side = text(entry.side);
    return [{ id, name: text(entry.name) || id, description: text(entry.description), side: side || null, default: entry.default === true }];
  });
}

export function readBlocked(answer: unknown): BlockedFile[] {
  return list(answer).flatMap((value) => {
    const entry = fields(value);
    const filename = text(entry?.filename);
    if (!entry || filename === "") return [];
    const sha1 = text(entry.sha1);
    return [
      {
        id: text(entry.id),
        name: text(entry.name) || filename,
        filename,
        url: text(entry.url),
        sha1: sha1 || null,
        required: entry.required === true,
      },
    ];
  });
}

/** Asks the back end what the pack holds; the question depends on the kind of pack. */
export async function askPreflight(pack: PendingPack): Promise<PreflightAnswer> {
  if (pack.kind === "packwiz") {
    if (pack.unsup) return { kind: "flavors", groups: readFlavorGroups(await api.inspectPackwizFlavors(pack.url)) };
    return { kind: "optional", components: readComponents(await api.inspectPackwiz(pack.url)), blocked: [] };
  }
  const answer = fields(
    pack.kind === "modpack"
      ? await api.preflightModpack(pack.source, pack.projectId, pack.versionId)
      : await api.preflightModpackFile(pack.path, pack.source),
  );
  return { kind: "optional", components: readComponents(answer?.optional), blocked: readBlocked(answer?.blocked) };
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

/** The pairs of a scan answer (file name, path); anything else in it is ignored. */
export function readFoundPairs(answer: unknown): [string, string][] {
  return list(answer).filter(
    (pair): pair is [string, string] => Array.isArray(pair) && pair.length === 2 && typeof pair[0] === "string" && typeof pair[1] === "string",
  );
}
