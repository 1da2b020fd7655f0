// Whether the chosen game version and loader can be used, as the picker tells its owner.
import type { GameVersionEntry } from "../../api/commands.generated";

export type PickerStatus = "ok" | "checking" | "error" | "unavailable";

/** The loader builds the picker holds, with the loader and game version they were asked for. */
export interface LoaderAnswer {
  key: string;
  count: number;
  failed: boolean;
}

export const loaderKey = (loader: string, mc: string) => `${loader}\u0000${mc}`;

export function pickerStatus(loader: string, mc: string, loading: boolean, answer: LoaderAnswer | null): PickerStatus {
  if (loader === "vanilla") return "ok";
  if (mc === "" || loading || answer === null || answer.key !== loaderKey(loader, mc)) return "checking";
  if (answer.failed) return "error";
  return answer.count === 0 ? "unavailable" : "ok";
}

export type GameVersion = GameVersionEntry;

/** The version preselected when the owner has none: the first release, else the first entry. */
export function firstRelease(list: readonly GameVersion[]): string | null {
  return (list.find((entry) => entry.kind === "release") ?? list[0])?.id ?? null;
}

/** The loader id as the red note writes it: Fabric, Quilt, … */
export const capitalised = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);
