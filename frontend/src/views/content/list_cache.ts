// The last list shown per instance, for the rest of the run: a known instance's content shows at
// once while it reloads. Never written to disk.
import type { InstalledContent } from "./content_types";

const lists = new Map<string, readonly InstalledContent[]>();

export function cachedList(instanceId: string): readonly InstalledContent[] | null {
  return lists.get(instanceId) ?? null;
}

export function storeList(instanceId: string, rows: readonly InstalledContent[]): void {
  lists.set(instanceId, rows);
}
