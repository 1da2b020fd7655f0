// The mod loaders as the screens offer them. The instance record spells NeoForge `neo_forge`
// while the screens and the version commands spell it `neoforge`; these two functions are the
// only places that convert.
import type { Instance } from "../../api/types";

export type LoaderId = "vanilla" | "neoforge" | "forge" | "fabric" | "quilt";

export interface LoaderChoice {
  id: LoaderId;
  kind: Instance["loader"];
  labelKey: string;
}

export const loaderChoices: readonly LoaderChoice[] = [
  { id: "vanilla", kind: "vanilla", labelKey: "instanceSettings.loader.vanilla" },
  { id: "neoforge", kind: "neo_forge", labelKey: "instanceSettings.loader.neoforge" },
  { id: "forge", kind: "forge", labelKey: "instanceSettings.loader.forge" },
  { id: "fabric", kind: "fabric", labelKey: "instanceSettings.loader.fabric" },
  { id: "quilt", kind: "quilt", labelKey: "instanceSettings.loader.quilt" },
];

/** The record's loader kind as a screen choice; an unknown kind counts as vanilla. */
export function loaderIdOfKind(kind: unknown): LoaderId {
  return loaderChoices.find((choice) => choice.kind === kind)?.id ?? "vanilla";
}

export function loaderKindOfId(id: LoaderId): Instance["loader"] {
  return loaderChoices.find((choice) => choice.id === id)?.kind ?? "vanilla";
}
