// Two caches in the page's local storage that outlive the run: content information by project
// version, and the last share difference by instance. Never trimmed.
import { readStoredJson, removeStored, writeStored } from "../storage";

function modInfoKey(source: string, projectId: string, versionId: string | null | undefined): string {
  return `mi:${source}:${projectId}:${versionId ?? ""}`;
}

export function readModInfoCache<T = Record<string, unknown>>(
  source: string,
  projectId: string,
  versionId: string | null | undefined,
): T | null {
  return readStoredJson<T>(modInfoKey(source, projectId, versionId));
}

export function writeModInfoCache(
  source: string,
  projectId: string,
  versionId: string | null | undefined,
  record: unknown,
): void {
  writeStored(modInfoKey(source, projectId, versionId), JSON.stringify(record));
}

export function readShareDiffCache<T = unknown[]>(instanceId: string): T | null {
  return readStoredJson<T>(`sharediff:${instanceId}`);
}

/** Stores the list (an empty one too); no list removes the entry. */
export function writeShareDiffCache(instanceId: string, list: unknown[] | null | undefined): void {
  const key = `sharediff:${instanceId}`;
  if (list == null) removeStored(key);
  else writeStored(key, JSON.stringify(list));
}
