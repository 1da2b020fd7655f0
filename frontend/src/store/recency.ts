// When each instance was last selected, kept in storage for the lists ordered by recency.
import { readStoredJson, writeStored } from "../storage";

export const lastClickedKey = "lx-instance-last-clicked";

/** Instance id to the time of its last selection (ms since the epoch); unreadable reads as {}. */
export function readLastClicked(): Record<string, number> {
  const stored = readStoredJson<unknown>(lastClickedKey);
  return stored && typeof stored === "object" && !Array.isArray(stored) ? (stored as Record<string, number>) : {};
}

/** Sets the instance's time to now; a refused write is lost. */
export function recordLastClicked(instanceId: string, now: number = Date.now()): void {
  writeStored(lastClickedKey, JSON.stringify({ ...readLastClicked(), [instanceId]: now }));
}
