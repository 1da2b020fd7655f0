// Texts the screens show that no catalogue key holds: the same English in every language. Each
// screen's texts stand together under its own name; a text with a placeholder is a function.

/** The browse panel, its filters and the version list. */
export const browseTexts = {
  /** Markdown: shown in place of a version's changelog that could not be fetched. */
  changelogFailed: "_Couldn't load changelog._",
} as const;

/** The flavor picker and the play request's flavor dialog. */
export const flavorTexts = {} as const;

/** The pack export dialog and the pack contents editor. */
export const packExportTexts = {
  packwizTitle: "packwiz",
  formatLabels: { packwiz: "packwiz", modrinth: "Modrinth", curseforge: "CurseForge" },
  /** The name a saved configuration takes when neither a name nor a pack name was given. */
  fallbackConfigName: "Export",
} as const;

/** The instance settings' modpack section. */
export const modpackSectionTexts = {
  /** A version row whose value is not known. */
  noValue: "-",
} as const;

/** The content screen and the add-content browser. */
export const contentTexts = {} as const;

/** The content list export. */
export const contentExportTexts = {
  formatHtml: "HTML",
  formatMarkdown: "Markdown",
  formatText: "Plain text",
  formatCsv: "CSV",
  formatJson: "JSON",
} as const;

/** The modpack browser and the preflight with its optional and manual-download steps. */
export const modpackInstallTexts = {} as const;
