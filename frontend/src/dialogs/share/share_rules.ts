// The records the share dialog holds, read from the back end's answers with every missing field at
// its default.
import type {
  PackShare,
  PublishOutcome,
  PublishProgress,
  ShareDiffEntry,
  ShareRepoInfo,
} from "../../api/commands.generated";
import { gitHostProviders, type GitHostProvider } from "../../views/settings/git_hosts";
import { formatDate } from "../../i18n/formats";

/** A share as read: the keys the dialog uses always there, every other key kept as it came. */
export type ShareEntry = Pick<
    PackShare,
    | "provider"
    | "config_id"
    | "incomplete"
    | "repo_url"
    | "repo_owner"
    | "repo_name"
    | "pack_url"
    | "last_published"
    | "published_version"
> & { [field: string]: unknown };

export type PublishAnswer = Omit<PublishOutcome, "share"> & { share: ShareEntry | null };

export type { PublishProgress };

/** The repository facts the details tab shows. */
export type RepoFacts = Pick<ShareRepoInfo, "size_kb" | "file_count" | "private" | "pushed_at" | "stargazers" | "forks">;

export type DiffStatus = "added" | "modified" | "removed";

/** A changed file, of the three known kinds only. */
export type DiffEntry = Omit<ShareDiffEntry, "status"> & { status: DiffStatus };

const isObject = (value: unknown): value is Record<string, unknown> =>
  value !== null && typeof value === "object" && !Array.isArray(value);
const text = (value: unknown) => (typeof value === "string" ? value : "");
const textOrNull = (value: unknown) => (typeof value === "string" && value !== "" ? value : null);
const count = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);

/** The git host of an id; an unknown id is GitHub's. */
export function gitHost(id: unknown): GitHostProvider {
  return gitHostProviders.find((host) => host.id === id) ?? gitHostProviders[0];
}

export function shareOf(value: unknown): ShareEntry | null {
  if (!isObject(value)) return null;
  return {
    ...value,
    provider: gitHost(value.provider).id,
    config_id: text(value.config_id),
    incomplete: value.incomplete === true,
    repo_url: text(value.repo_url),
    repo_owner: text(value.repo_owner),
    repo_name: text(value.repo_name),
    pack_url: text(value.pack_url),
    last_published: textOrNull(value.last_published),
    published_version: textOrNull(value.published_version),
  };
}

export const isLive = (share: ShareEntry | null): share is ShareEntry => share !== null && !share.incomplete;

export function publishAnswerOf(value: unknown): PublishAnswer {
  const answer = isObject(value) ? value : {};
  return {
    needs_confirm: answer.needs_confirm === true,
    embedded: Array.isArray(answer.embedded) ? answer.embedded.map(String) : [],
    share: shareOf(answer.share),
  };
}

export function progressOf(value: unknown): PublishProgress {
  const payload = isObject(value) ? value : {};
  return {
    stage: text(payload.stage),
    file: text(payload.file),
    done_bytes: count(payload.done_bytes),
    total_bytes: count(payload.total_bytes),
  };
}

export function factsOf(value: unknown): RepoFacts | null {
  if (!isObject(value)) return null;
  return {
    size_kb: count(value.size_kb),
    file_count: count(value.file_count),
    private: value.private === true,
    pushed_at: textOrNull(value.pushed_at),
    stargazers: count(value.stargazers),
    forks: count(value.forks),
  };
}

const statuses: readonly DiffStatus[] = ["added", "modified", "removed"];
const isDiffStatus = (value: unknown): value is DiffStatus => statuses.some((status) => status === value);

export function diffOf(value: unknown): DiffEntry[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((entry) =>
    isObject(entry) && typeof entry.path === "string" && isDiffStatus(entry.status) ? [{ path: entry.path, status: entry.status }] : [],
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
