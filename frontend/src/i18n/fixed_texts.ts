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

/** The servers screen and its dialogs. */
export const serversTexts = {
  /** The example host shown in an empty address field. */
  addressPlaceholder: "play.example.net",
  /** The signal bars' tooltip. */
  latency: (ms: number) => `${ms}ms`,
  /** The detail's message of the day when the server sends none. */
  emptyMotd: "-",
  /** The names of a row's unlabelled move arrows. */
  moveUp: "Move up",
  moveDown: "Move down",
} as const;

/** The schematics screen and the schematic browser. */
export const schematicsTexts = {
  /** Provider names as their sites write them. */
  providerLabels: { createmod: "CreateMod", "minecraft-schematics": "Minecraft Schematics", abfielder: "Abfielder" },
  pickerFilter: "Minecraft schematics",
  convertTooltip: "Convert schematic",
  convertUnsupported: (format: string) => `Conversion from .${format} is not supported`,
  converting: (title: string, format: string) => `Converting ${title} to .${format}`,
  converted: (title: string, format: string) => `Converted ${title} to .${format}`,
  fileTypeTitle: "Choose file type",
  fileTypeConvert: (title: string) => `Convert ${title} to another file type.`,
  fileTypeDownload: (title: string) => `Download ${title} in the format used by this instance.`,
  recommended: "Recommended",
  /** The mods that read a format; formats without a line are left out. */
  formatReaders: { nbt: "CreateMod and Vanilla", litematic: "Litematica and Forgematica", schem: "WorldEdit and other mods" } as Readonly<
    Record<string, string>
  >,
  nativeFormat: "Native format",
  nonNativeFormat: "Non-native · will convert",
  /** The schematic browser's download and import toasts. */
  downloadingToast: (title: string) => `Downloading ${title}`,
  downloadConvertingToast: (title: string) => `Converting ${title}`,
  /** The version chips of a schematic's detail. */
  mcVersionChip: (version: string) => `MC ${version}`,
  createVersionChip: (version: string) => `Create ${version}`,
} as const;

/** The global files screen. */
export const globalFilesTexts = {
  /** The edited name before the profiles arrive. */
  initialName: "Default",
  /** The badge of the profile that always exists. */
  defaultBadge: "default",
  /** The badge of a selected folder: the whole folder becomes one link. */
  folderLink: "folder link",
  /** The tooltip of a path that a selected folder above it already shares. */
  coveredByParent: "Controlled by a selected parent folder",
} as const;

/** The share dialog and its content, details and changes tabs. */
export const shareTexts = {
  /** After the saved configuration's instance name. */
  configSuffix: " (shared)",
  disconnectedToast: "Sharing disconnected",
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

/** The quick settings of an instance. */
export const quickSettingsTexts = {
  prePlaceholder: "e.g. mangohud",
  postPlaceholder: "e.g. notify-send Closed",
} as const;

/** The settings page. */
export const settingsTexts = {
  /** All the page shows while the root has no settings record. */
  loading: "Loading settings…",
} as const;
