// The three pack formats: their cards, labels, colours and accent scales.
import { packExportTexts } from "../../i18n/fixed_texts";

export type ExportFormat = "packwiz" | "modrinth" | "curseforge";

export interface FormatInfo {
  id: ExportFormat;
  /** Catalogue key of the card title; null where the title is the format's own name. */
  titleKey: string | null;
  descKey: string;
  authorStored: boolean;
  colour: string;
  /** Accent 300 to 700. */
  accent: readonly [string, string, string, string, string];
}

export const exportFormats: readonly FormatInfo[] = [
  {
    id: "packwiz",
    titleKey: null,
    descKey: "instanceSettings.export.modal.formatPackwizDesc",
    authorStored: true,
    colour: "#ec4899",
    accent: ["#f9a8d4", "#f472b6", "#ec4899", "#db2777", "#be185d"],
  },
  {
    id: "modrinth",
    titleKey: "instanceSettings.export.mrpack",
    descKey: "instanceSettings.export.modal.formatModrinthDesc",
    authorStored: false,
    colour: "#22c55e",
    accent: ["#86efac", "#4ade80", "#22c55e", "#16a34a", "#15803d"],
  },
  {
    id: "curseforge",
    titleKey: "instanceSettings.export.cfzip",
    descKey: "instanceSettings.export.modal.formatCurseforgeDesc",
    authorStored: true,
    colour: "#f97316",
    accent: ["#fdba74", "#fb923c", "#f97316", "#ea580c", "#c2410c"],
  },
];

export const formatLabels: Readonly<Record<ExportFormat, string>> = packExportTexts.formatLabels;

export const formatColors: Readonly<Record<ExportFormat, string>> = {
  packwiz: "#ec4899",
  modrinth: "#22c55e",
  curseforge: "#f97316",
};

export function isExportFormat(value: unknown): value is ExportFormat {
  return value === "packwiz" || value === "modrinth" || value === "curseforge";
}

export function formatInfo(format: ExportFormat): FormatInfo {
  return exportFormats.find((entry) => entry.id === format)!;
}

/** The format's accent as the theme's accent variables, for the element that wears it. */
export function accentStyle(format: ExportFormat): Record<string, string> {
  const [a300, a400, a500, a600, a700] = formatInfo(format).accent;
  return {
    "--color-vizad-300": a300,
    "--color-vizad-400": a400,
    "--color-vizad-500": a500,
    "--color-vizad-600": a600,
    "--color-vizad-700": a700,
  };
}
