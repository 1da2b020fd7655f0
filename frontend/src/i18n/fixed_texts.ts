// Texts the screens show that no catalogue key holds: the same English in every language. Each
// screen's texts stand together under its own name; a text with a placeholder is a function.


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
  formatCsv: "CSV",
  formatJson: "JSON",
} as const;

/** The modpack browser and the preflight with its optional and manual-download steps. */
export const modpackInstallTexts = {} as const;

/** The servers screen and its dialogs. */
export const serversTexts = {
  /** The example host shown in an empty address field. */
  addressPlaceholder: "play.example.net",
  /** The detail's message of the day when the server sends none. */
  emptyMotd: "-",
} as const;

/** The schematics screen and the schematic browser. */
export const schematicsTexts = {
  /** Provider names as their sites write them. */
  providerLabels: { createmod: "CreateMod", "minecraft-schematics": "Minecraft Schematics", abfielder: "Abfielder" },
  pickerFilter: "Minecraft schematics",
  /** The version chips of a schematic's detail. */
  mcVersionChip: (version: string) => `MC ${version}`,
  createVersionChip: (version: string) => `Create ${version}`,
} as const;

/** The global files screen. */
export const globalFilesTexts = {
  /** The edited name before the profiles arrive. */
  initialName: "Default",
} as const;

/** The share dialog and its content, details and changes tabs. */
export const shareTexts = {
  /** After the saved configuration's instance name. */
  configSuffix: " (shared)",
  /** A date, version or size that is not known. */
  none: "—",
  /** The relink field's example: a repository path on the GitHub host. */
  relinkExamplePath: "/you/my-modpack",
  addedMark: "+",
  modifiedMark: "~",
  removedMark: "−",
} as const;

/** The worlds screen and its datapacks dialog. */
export const worldsTexts = {
  /** The badge in a hardcore world's detail header. */
  hardcoreBadge: "Hardcore",
} as const;

