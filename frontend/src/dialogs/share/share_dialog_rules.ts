// The share dialog's decisions and derived values: the git host and whether the share is live, the
// difference in its known kinds and order, the tab shown and what choosing one asks for, and how
// a publish or sync ending is told. Plain functions, so that a table can walk them.
import type { ModpackDone, PackShare, ShareDiffEntry } from "../../api/commands.generated";
import { gitHostProviders, type GitHostProvider } from "../../views/settings/git_hosts";
import { formatDate } from "../../i18n/formats";
import { isExpiredKeyText } from "./expired_key";
import type { DiffEntry, DiffStatus, ShareState, ShareTab } from "./share_dialog_state";

/** Quiet time after a content edit before the unpublished-changes flag is asked again. */
export const pendingCheckDelay = 500;

export function gitHost(id: GitHostProvider["id"]): GitHostProvider {
  return gitHostProviders.find((host) => host.id === id) ?? gitHostProviders[0];
}

export const isLive = (share: PackShare | null): share is PackShare => share !== null && !share.incomplete;

const statuses: readonly DiffStatus[] = ["added", "modified", "removed"];
const isDiffStatus = (value: unknown): value is DiffStatus => statuses.some((status) => status === value);

/** The changed files of the three known kinds; a status the dialog does not know is left out. */
export function diffOf(entries: readonly ShareDiffEntry[]): DiffEntry[] {
  return entries.flatMap(({ path, status }) => (isDiffStatus(status) ? [{ path, status }] : []));
}

/** The difference kept in the page's storage: loose on purpose, as an older page or a hand may
 *  have written it, so anything not a changed file of a known kind is left out. */
export function storedDiffOf(stored: unknown): DiffEntry[] {
  if (!Array.isArray(stored)) return [];
  return diffOf(
    stored.filter(
      (entry): entry is ShareDiffEntry =>
        entry !== null && typeof entry === "object" && typeof entry.path === "string" && typeof entry.status === "string",
    ),
  );
}

/** Added, then modified, then removed; by path within each. */
export function orderedDiff(entries: readonly DiffEntry[]): DiffEntry[] {
  return [...entries].sort(
    (a, b) => statuses.indexOf(a.status) - statuses.indexOf(b.status) || (a.path < b.path ? -1 : a.path > b.path ? 1 : 0),
  );
}

export function diffCounts(entries: readonly DiffEntry[]): Record<DiffStatus, number> {
  const counts = { added: 0, modified: 0, removed: 0 };
  for (const entry of entries) counts[entry.status]++;
  return counts;
}

/** A date and time in the page's language; `none` when there is none or it cannot be read. */
export function dateTimeText(value: string | null, none: string, locale: string): string {
  if (value === null) return none;
  return formatDate(value, locale, { dateStyle: "medium", timeStyle: "short" }) || none;
}

/** Only a live share has its details and difference; any other shows the content. */
export const shownTab = (share: PackShare | null, tab: ShareTab): ShareTab => (isLive(share) ? tab : "content");

/** What choosing a tab asks for: the facts once, the difference every time, never twice at once. */
export function tabLoads(next: ShareTab, state: Pick<ShareState, "facts" | "loadingFacts" | "loadingDiff">) {
  return {
    facts: next === "details" && state.facts === null && !state.loadingFacts,
    diff: next === "diff" && !state.loadingDiff,
  };
}

/** What a published live share asks again: the open tab's facts or difference. */
export function reloadAfterPublish(live: boolean, tab: ShareTab): "facts" | "diff" | null {
  if (!live) return null;
  if (tab === "details") return "facts";
  return tab === "diff" ? "diff" : null;
}

/** How a failed publish is told: an expired key asks for a new one, a cancel asked for says so. */
export function publishFailure(text: string, cancelRequested: boolean): "expired" | "cancelled" | "failed" {
  if (isExpiredKeyText(text)) return "expired";
  return cancelRequested && text.toLowerCase().includes("cancel") ? "cancelled" : "failed";
}

/** How an ended sync is told: its error (an empty one is none), success, or nothing after a cancel. */
export function syncEnding({ error, cancelled }: Pick<ModpackDone, "error" | "cancelled">): { error: string } | "synced" | null {
  if (error) return { error };
  return cancelled ? null : "synced";
}

/** The typed text, or null when an action on it must not start. */
export function startableText(value: string, running: boolean): string | null {
  const text = value.trim();
  return running || text === "" ? null : text;
}
