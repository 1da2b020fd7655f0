// The export dialog's decisions: the texts of what a switch removes, what closing asks for, and
// what the steps and the footer derive from the setup. Plain functions, so that a table can walk
// them without a page.
import type { ExportTree } from "../../components/pack_contents";
import type { TFunction } from "../../i18n";
import type { ExportFormat } from "./export_formats";
import type { ExportSetup, Loss } from "./export_setup";
import type { Step } from "./pack_export_state";

export type { Step };

/** The prefix of the dialog's texts. */
export const modal = "instanceSettings.export.modal.";
export const steps: readonly Step[] = [0, 1, 2];

export function lossText(t: TFunction, loss: Loss): string {
  if (loss.kind === "flavors") return t(modal + "lostFlavors", { count: loss.count });
  return loss.kind === "signing" ? t(modal + "lostSigning") : t(modal + "lostAuthor");
}

/** What closing asks for: nothing while exporting, a confirmation over unsaved edits. */
export function closeChoice(exporting: boolean, dirty: boolean): "stay" | "confirm" | "close" {
  if (exporting) return "stay";
  return dirty ? "confirm" : "close";
}

export const blankName = (setup: ExportSetup) => setup.packName.trim() === "";

export const curseforgeSelected = (tree: ExportTree | null, setup: ExportSetup) =>
  tree?.mods.some((mod) => mod.source === "curseforge" && setup.mods.has(mod.path)) ?? false;

export const exportToastKey = (instanceId: string, format: ExportFormat) => `export:${instanceId}:${format}`;
