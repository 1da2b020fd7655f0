// The first-start mark: the views' introductions show only during the first session.
import { readStored, writeStored } from "../storage";
import { viewsWithIntroduction } from "../store/views";

const launchedKey = "lx-has-launched-before";

/** An unreadable mark counts as launched before. */
export function hasLaunchedBefore(): boolean {
  return readStored(launchedKey, "1") !== null;
}

export function markAllIntroductionsShown(): void {
  for (const view of viewsWithIntroduction) writeStored(`lx-tab-intro-${view}`, "1");
}

/** Run once per start: a later start marks every introduction shown, the first writes the mark. */
export function applyFirstStartMark(): void {
  if (hasLaunchedBefore()) markAllIntroductionsShown();
  else writeStored(launchedKey, "1");
}
