// The back end's progress messages in the page's language: each message of a known form is
// shown through its catalogue text with the values read out of it; any other message (a file's
// path, a step this page does not know) is shown as the back end wrote it.
import type { TFunction, Vars } from "../i18n";

interface ProgressForm {
  pattern: RegExp;
  key: string;
  /** The text's values from the match; none for a message without any. */
  vars?: (found: RegExpExecArray) => Vars;
}

const count = (text: string) => Number(text);

// Most specific first: "Downloading modpack" and "Downloading 3/62 files" before "Downloading {file}".
const forms: ProgressForm[] = [
  { pattern: /^Downloading (\d+)\/(\d+) files$/, key: "progress.downloadingFiles", vars: (m) => ({ done: m[1], count: count(m[2]) }) },
  { pattern: /^Downloading modpack$/, key: "progress.downloadingModpack" },
  { pattern: /^Loading (.+)$/, key: "progress.loadingVersion", vars: (m) => ({ version: m[1] }) },
  { pattern: /^Resolving libraries$/, key: "progress.resolvingLibraries" },
  { pattern: /^Resolving assets$/, key: "progress.resolvingAssets" },
  { pattern: /^Preparing Java (\d+)$/, key: "progress.preparingJava", vars: (m) => ({ major: m[1] }) },
  { pattern: /^Extracted native binaries$/, key: "progress.extractedNatives" },
  { pattern: /^Fetching loader (.+) for (.+)$/, key: "progress.fetchingLoader", vars: (m) => ({ loader: m[1], mc: m[2] }) },
  { pattern: /^Fetching NeoForge installer (.+)$/, key: "progress.fetchingNeoForge", vars: (m) => ({ version: m[1] }) },
  { pattern: /^Fetching loader libraries$/, key: "progress.fetchingLoaderLibraries" },
  { pattern: /^Fetching pack\.toml$/, key: "progress.fetchingPackToml" },
  { pattern: /^Fetching index\.toml$/, key: "progress.fetchingIndexToml" },
  { pattern: /^Fetching (.+)$/, key: "progress.fetchingVersion", vars: (m) => ({ version: m[1] }) },
  { pattern: /^Installing mod loader$/, key: "progress.installingLoader" },
  { pattern: /^Installing base game$/, key: "progress.installingBaseGame" },
  { pattern: /^Running processor (.+)$/, key: "progress.runningProcessor", vars: (m) => ({ name: m[1] }) },
  { pattern: /^Mod loader installed$/, key: "progress.loaderInstalled" },
  { pattern: /^Modpack unlocked — skipping auto-update$/, key: "progress.unlockedSkip" },
  { pattern: /^Checking for modpack updates$/, key: "progress.checkingModpack" },
  { pattern: /^Repairing global file links$/, key: "progress.repairingLinks" },
  { pattern: /^Resolving loader version$/, key: "progress.resolvingLoader" },
  { pattern: /^Starting Minecraft$/, key: "progress.startingMinecraft" },
  { pattern: /^Minecraft is running$/, key: "progress.minecraftRunning" },
  { pattern: /^(.+) — (\d+)\/(\d+) files$/, key: "progress.packFiles", vars: (m) => ({ name: m[1], done: m[2], count: count(m[3]) }) },
  { pattern: /^Extracting overrides$/, key: "progress.extractingOverrides" },
  { pattern: /^Removing files that left the pack$/, key: "progress.removingLeftFiles" },
  { pattern: /^Modpack ready — (\d+) file\(s\) could not be downloaded$/, key: "progress.modpackReadyMissing", vars: (m) => ({ count: count(m[1]) }) },
  { pattern: /^Modpack ready$/, key: "progress.modpackReady" },
  { pattern: /^Verifying signature$/, key: "progress.verifyingSignature" },
  { pattern: /^Removing old files$/, key: "progress.removingOldFiles" },
  { pattern: /^Modpack up to date$/, key: "progress.modpackUpToDate" },
  { pattern: /^Reading (\d+) mods$/, key: "progress.readingMods", vars: (m) => ({ count: count(m[1]) }) },
  { pattern: /^Downloading (.+)$/, key: "progress.downloadingFile", vars: (m) => ({ file: m[1] }) },
];

/** The message as the page shows it. */
export function progressText(message: string, t: TFunction): string {
  for (const form of forms) {
    const found = form.pattern.exec(message);
    if (found) return form.vars ? t(form.key, form.vars(found)) : t(form.key);
  }
  return message;
}
