// The skin screen's records, the per-account cache that lives for the run, and the default-skins list.
import * as api from "../../api";
import type { AccountSkins, SavedSkin, SkinProfile } from "../../api/commands.generated";

export type SkinModel = "classic" | "slim";

// The saved skins and the profile's look as read, the model one of the two known.
export type SkinPreset = Omit<SavedSkin, "model"> & { model: SkinModel };
export type AccountPresets = Omit<AccountSkins, "skins"> & { skins: SkinPreset[] };
export type ProfileLook = Omit<SkinProfile, "model"> & { model: SkinModel };

export interface DefaultSkin {
  name: string;
  texture: string;
  model: SkinModel;
}

export interface DefaultSection {
  header: string;
  skins: DefaultSkin[];
}

/** Any model but slim is the classic one. */
const modelOf = (value: unknown): SkinModel => (value === "slim" ? "slim" : "classic");

export function readLibrary(answer: AccountSkins): AccountPresets {
  return { ...answer, skins: answer.skins.map((skin) => ({ ...skin, model: modelOf(skin.model) })) };
}

/** The profile's look; an empty skin address is none. */
export function readProfile(answer: SkinProfile): ProfileLook {
  return { ...answer, skin_url: answer.skin_url || null, model: modelOf(answer.model) };
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");
const list = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);
const record = (value: unknown): Record<string, unknown> =>
  value && typeof value === "object" ? (value as Record<string, unknown>) : {};

/** The default-skins file the page ships, read loosely on purpose: it is data, not a command's
 *  answer, so anything that is not a list of sections reads as none. */
export function readSections(answer: unknown): DefaultSection[] {
  return list(record(answer).sections).map((entry) => {
    const section = record(entry);
    return {
      header: text(section.header),
      skins: list(section.skins).map((item) => {
        const skin = record(item);
        return { name: text(skin.name), texture: text(skin.texture), model: modelOf(skin.model) };
      }),
    };
  });
}

export interface CachedAccount {
  library: AccountPresets | null;
  profile: ProfileLook | null;
}

// Shown at once when the page is reopened for the account, while it reloads.
const cache = new Map<string, CachedAccount>();

export function cachedAccount(accountId: string): CachedAccount {
  return cache.get(accountId) ?? { library: null, profile: null };
}

export function storeAccount(accountId: string, change: Partial<CachedAccount>): void {
  cache.set(accountId, { ...cachedAccount(accountId), ...change });
}

/** Loads both answers for the account; each arrives on its own and failures are ignored. */
export function loadAccount(
  accountId: string,
  onLibrary: (library: AccountPresets) => void,
  onProfile: (profile: ProfileLook) => void,
): void {
  api.seedCurrentSkin(accountId).then(
    (answer) => {
      const library = readLibrary(answer);
      storeAccount(accountId, { library });
      onLibrary(library);
    },
    () => undefined,
  );
  api.skinProfile(accountId).then(
    (answer) => {
      const profile = readProfile(answer);
      storeAccount(accountId, { profile });
      onProfile(profile);
    },
    () => undefined,
  );
}

export async function fetchSections(): Promise<DefaultSection[]> {
  try {
    const response = await fetch("/skins/blueprints.json");
    if (!response.ok) return [];
    return readSections(await response.json());
  } catch {
    return [];
  }
}

export async function fetchBytes(path: string): Promise<Uint8Array> {
  const response = await fetch(path);
  if (!response.ok) throw new Error(`${path}: ${response.status}`);
  return new Uint8Array(await response.arrayBuffer());
}
