// The banner's first line: one plain sentence read out of a failure text, or null when the
// text is of no known form (it is then shown as it is). The exact text stays the banner's
// detail and what "Copy" copies.
import type { TFunction } from "../i18n";

export interface PlainErrorContext {
  /** The game version of the instance the failure is about, when known. */
  minecraftVersion?: string | null;
}

/** One failed entry of a download batch as the installer renders it. */
const entryError = /EntryError \{ url: "((?:[^"\\]|\\.)*)", kind: (\w+)(?:\(((?:[^()"]|"(?:[^"\\]|\\.)*")*)\))? \}/;
/** A request that never got an answer: "GET <address>: <reason>". */
const failedRequest = /\b(?:GET|POST|PUT|PATCH|DELETE|HEAD) (https?:\/\/\S+?): (.+)/;
const unreachable = /couldn'?t connect|could not connect|failed to connect|couldn'?t resolve|could not resolve|resolve host|timed out|timeout|connection refused|connection reset|network is unreachable|no route to host/i;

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

function requestLine(text: string, t: TFunction): string | null {
  const found = failedRequest.exec(text);
  if (!found || !unreachable.test(found[2])) return null;
  return t("error.plain.serviceUnreachable", { host: hostOf(found[1]) });
}

export function plainErrorLine(text: string, t: TFunction, context: PlainErrorContext = {}): string | null {
  return downloadLine(text, t, context) ?? requestLine(text, t);
}
