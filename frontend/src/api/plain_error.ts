// A failure's first line, in the banner, the error boxes, the sign-in dialog and error toasts:
// one plain sentence in the page's language read out of a failure text, or null when the text
// is of no known form (it is then shown as it is). The exact text stays behind the expand and
// is what "Copy" copies.
import type { TFunction } from "../i18n";

export interface PlainErrorContext {
  /** The game version of the instance the failure is about, when known. */
  minecraftVersion?: string | null;
  /** That instance's loader as its record spells it ("fabric", "neo_forge"), when known. */
  loader?: string | null;
  /** The name of the pack (the instance) the failure is about, when known. */
  packName?: string | null;
  /** Shown by the sign-in dialog: any failure of the sign-in's own opens with a sentence. */
  signIn?: boolean;
}

/** One failed entry of a download batch as the installer renders it. */
const entryError = /EntryError \{ url: "((?:[^"\\]|\\.)*)", kind: (\w+)(?:\(((?:[^()"]|"(?:[^"\\]|\\.)*")*)\))? \}/;
/** The game's version list that could not be fetched, so a version could not be looked up. */
const versionList = /ManifestUnavailable \{ version: (?:Some\("(?:[^"\\]|\\.)*"\)|None), error: EntryError \{ url: "((?:[^"\\]|\\.)*)", kind: (\w+)(?:\(((?:[^()"]|"(?:[^"\\]|\\.)*")*)\))? \} \}/;
/** A request that never got an answer: "GET <address>: <reason>". */
const failedRequest = /\b(?:GET|POST|PUT|PATCH|DELETE|HEAD) (https?:\/\/\S+?): (.+)/;
const unreachable = /couldn'?t connect|could not connect|failed to connect|couldn'?t resolve|could not resolve|resolve host|timed out|timeout|connection refused|connection reset|network is unreachable|no route to host/i;
/** A loader metadata service's status answer, in the installer's debug form or its plain one. */
const serviceStatus = /Status \{ code: (\d{3}), url: "((?:[^"\\]|\\.)*)" \}|\bstatus (\d{3}) from (https?:\/\/\S+)/;
/** A pack's own archive that failed: "modpack error: {file}: {reason}". */
const archiveFailure = /^modpack error: ([^:\n]+?\.(?:mrpack|zip)): (network error: .*|hash mismatch \(corrupt download\))$/s;
/** A file of a pack (a packwiz metafile, a pack file) answered with a status. */
const packFileStatus = /\bnetwork error: GET (https?:\/\/\S+) -> (\d{3})\b/;
/** A service's status answer to a request: "Adoptium {address} -> 503 Service Unavailable". */
const hostStatus = /\b(?:Adoptium|GET) (https?:\/\/\S+) -> (\d{3})\b/;
/** What every failure of the sign-in's steps starts with. */
const signInPrefix = "authentication failed: ";
/** The sign-in library's failures, after the sign-in's own prefix; a build without an OAuth client id is one of its own. */
const signIn =
  /^authentication failed: (Declined|TimedOut|DoesNotOwnGame|OutdatedToken|InvalidStatus\((\d{3})\)|(?:Unknown\(")?Microsoft sign-in is not configured in this build)/;
const signInKeys: Readonly<Record<string, string>> = {
  Declined: "error.plain.signIn.declined",
  TimedOut: "error.plain.signIn.timedOut",
  DoesNotOwnGame: "error.plain.signIn.notOwned",
  OutdatedToken: "error.plain.signIn.outdated",
};
/** The loaders whose versions come from a metadata service of their own, by the record's spelling. */
const metaServices: Readonly<Record<string, string>> = { fabric: "Fabric", quilt: "Quilt" };

function hostOf(url: string): string {
  try {
    return new URL(url).host || url;
  } catch {
    return url;
  }
}

function fileOf(url: string): string {
  try {
    const segments = new URL(url).pathname.split("/").filter(Boolean);
    return decodeURIComponent(segments[segments.length - 1] ?? "") || url;
  } catch {
    return url;
  }
}

/** Backslash escapes of the installer's quoted texts undone. */
const unquoted = (text: string) => text.replace(/\\(.)/g, "$1");

function downloadLine(text: string, t: TFunction, context: PlainErrorContext): string | null {
  const found = entryError.exec(text);
  if (!found) return null;
  const url = unquoted(found[1]);
  const [, , kind, detail = ""] = found;
  let why: string;
  if (kind === "InvalidStatus" && /^\d{3}$/.test(detail)) why = t("error.plain.status", { status: detail });
  else if (kind === "Sha1" || kind === "Digest" || kind === "Size") why = t("error.plain.checksum", { file: fileOf(url) });
  else if (kind === "Transport") why = t("error.plain.unreachable", { host: hostOf(url) });
  else return null;
  // The game installer's batches hold the version's own files; anything else is named by its file.
  const version = context.minecraftVersion?.trim();
  const what = text.includes("Base(") && version ? t("error.plain.minecraft", { version }) : fileOf(url);
  return t("error.plain.download", { what, why });
}

/** Read before downloadLine, which would take the failed entry inside for one of the version's files. */
function versionListLine(text: string, t: TFunction): string | null {
  const found = versionList.exec(text);
  if (!found) return null;
  const url = unquoted(found[1]);
  const [, , kind, detail = ""] = found;
  const host = hostOf(url);
  if (kind === "Transport") return t("error.plain.versionListOffline", { host });
  let why: string | null = null;
  if (kind === "InvalidStatus" && /^\d{3}$/.test(detail)) why = t("error.plain.status", { status: detail });
  else if (kind === "Size") why = t("error.plain.tooLarge");
  else if (kind === "Sha1" || kind === "Digest") why = t("error.plain.checksum", { file: fileOf(url) });
  return why === null ? t("error.plain.versionListFailed", { host }) : t("error.plain.versionList", { host, why });
}

function requestLine(text: string, t: TFunction): string | null {
  const found = failedRequest.exec(text);
  if (!found || !unreachable.test(found[2])) return null;
  return t("error.plain.serviceUnreachable", { host: hostOf(found[1]) });
}

function serviceStatusLine(text: string, t: TFunction, context: PlainErrorContext): string | null {
  const found = serviceStatus.exec(text);
  if (!found) return null;
  const status = found[1] ?? found[3];
  const url = found[2] !== undefined ? unquoted(found[2]) : found[4];
  const service = metaServices[context.loader ?? ""];
  return service ? t("error.plain.serviceStatus", { service, status }) : t("error.plain.hostStatus", { host: hostOf(url), status });
}

/** Why a file of a pack failed: its status, its checksum, or a server that was not reached. */
function packFileWhy(reason: string, file: string, t: TFunction): string | null {
  const status = /-> (\d{3})\b/.exec(reason);
  if (status) return t("error.plain.status", { status: status[1] });
  if (reason.startsWith("hash mismatch")) return t("error.plain.checksum", { file });
  const request = failedRequest.exec(reason);
  if (request && unreachable.test(request[2])) return t("error.plain.unreachable", { host: hostOf(request[1]) });
  return null;
}

function packFileLine(text: string, t: TFunction, context: PlainErrorContext): string | null {
  const archive = archiveFailure.exec(text);
  const fileStatus = archive ? null : packFileStatus.exec(text);
  const file = archive ? archive[1] : fileStatus ? fileOf(fileStatus[1]) : null;
  if (file === null) return null;
  const why = archive ? packFileWhy(archive[2], file, t) : t("error.plain.status", { status: (fileStatus as RegExpExecArray)[2] });
  if (why === null) return null;
  const pack = context.packName?.trim();
  const what = pack ? t("error.plain.packFile", { file, pack }) : file;
  return t("error.plain.download", { what, why });
}

function signInLine(text: string, t: TFunction): string | null {
  const found = signIn.exec(text);
  if (!found) return null;
  if (found[2] !== undefined) return t("error.plain.signIn.status", { status: found[2] });
  return t(signInKeys[found[1]] ?? "error.plain.signIn.notConfigured");
}

function hostStatusLine(text: string, t: TFunction): string | null {
  const found = hostStatus.exec(text);
  return found ? t("error.plain.hostStatus", { host: hostOf(found[1]), status: found[2] }) : null;
}

export function plainErrorLine(text: string, t: TFunction, context: PlainErrorContext = {}): string | null {
  return (
    versionListLine(text, t) ??
    downloadLine(text, t, context) ??
    serviceStatusLine(text, t, context) ??
    packFileLine(text, t, context) ??
    signInLine(text, t) ??
    hostStatusLine(text, t) ??
    requestLine(text, t) ??
    (context.signIn && text.startsWith(signInPrefix) ? t("error.plain.signIn.failed") : null)
  );
}
