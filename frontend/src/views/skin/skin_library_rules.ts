// What the skin library derives from the account's library and profile: the look the player
// viewer shows, the seed of Add skin, what Save skin exports, and the editor's identity.
import * as api from "../../api";
import type { AccountPresets, SkinPreset, SkinModel, ProfileLook } from "./skin_data";
import type { EditorTarget } from "./skin_editor";
import type { Seed } from "./skin_files";
import { uniqueName } from "./skin_names";

/** The shown look: the selected preset's, else the account's own skin and active cape. */
export interface SkinLook {
  presets: SkinPreset[];
  selectedId: string | null;
  /** The selected preset, when the library holds it. */
  shown: SkinPreset | null;
  displayName: string;
  texture: string | null;
  model: SkinModel;
  cape: string | null;
}

/** The address of one of the profile's capes; none for no cape or an unknown one. */
export function capeUrl(profile: ProfileLook | null, id: string | null): string | null {
  return profile?.capes.find((cape) => cape.id === id)?.url ?? null;
}

const activeCape = (profile: ProfileLook | null) => profile?.capes.find((cape) => cape.active) ?? null;

export function skinLook(library: AccountPresets | null, profile: ProfileLook | null, username: string | null): SkinLook {
  const presets = library?.skins ?? [];
  const selectedId = library?.selected ?? null;
  const shown = presets.find((preset) => preset.id === selectedId) ?? null;
  return {
    presets,
    selectedId,
    shown,
    displayName: profile?.name || username || "Player",
    texture: shown ? api.fileSrc(shown.file) : (profile?.skin_url ?? null),
    model: shown?.model ?? profile?.model ?? "classic",
    cape: shown ? capeUrl(profile, shown.cape_id) : (activeCape(profile)?.url ?? null),
  };
}

/** Add skin starts from the shown look under a free name; null without a skin address, where it picks files instead. */
export function addSkinSeed(look: SkinLook, profile: ProfileLook | null): Seed | null {
  if (!profile?.skin_url) return null;
  return {
    name: uniqueName(look.displayName, look.presets.map((preset) => preset.name)),
    model: look.model,
    capeId: look.shown ? look.shown.cape_id : (activeCape(profile)?.id ?? null),
    preview: look.texture,
    texture: { url: profile.skin_url },
  };
}

/** The file or address Save skin exports, and the name it gets; null when nothing is shown. */
export function skinExport(look: SkinLook, profile: ProfileLook | null): { source: string; name: string } | null {
  const source = look.shown?.file || profile?.skin_url;
  if (!source) return null;
  return { source, name: look.shown?.name ?? `${look.displayName}-skin` };
}

/** The editor's key: a new one for each upload in turn, so that none keeps the last one's edits. */
export function editorKey(editor: EditorTarget, queueLength: number): string {
  return editor.kind === "edit" ? `edit:${editor.preset.id}` : `new:${queueLength}:${editor.seed.name}`;
}
