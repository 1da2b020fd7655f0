// Installs a launcher update under an operation id of its own, so that exactly this run's
// progress is followed, shown in one sticky toast with a cancel action, and cancelled by that id.
import * as api from "../api";
import type { UpdaterProgress } from "../api/commands.generated";
import { makeOperationId } from "./operation_ids";
import { dismissToast, progressToast } from "./toasts";

// An `updater://progress` payload; `total` is missing (or null) while the size is unknown.
export type { UpdaterProgress };

// The catalogue has no keys for these two texts, so they are the same in every language.
const downloadingText = (version: string) => `Downloading Vexorane Launcher v${version}`;
const installingText = (version: string) => `Installing Vexorane Launcher v${version}`;

/** Per cent downloaded, at most 100; null while the total is unknown (or 0). */
function downloadedShare(payload: Partial<UpdaterProgress>): number | null {
  const { downloaded, total } = payload;
  if (typeof total !== "number" || !(total > 0) || typeof downloaded !== "number") return null;
  return Math.min(100, Math.round((downloaded / total) * 100));
}

/**
 * Resolves when `install_update` has finished and fails with its failure unchanged (a cancel
 * from the toast fails with a text that `isCancelled` recognises). The toast is gone either way.
 */
export async function installLauncherUpdate(
  version: string,
  onProgress?: (progress: UpdaterProgress) => void,
): Promise<void> {
  const operationId = makeOperationId("launcher-update");
  const key = `${operationId}:update`;
  const cancel = () => void api.cancelOp(operationId).catch(() => undefined);

  // In place before the install is asked for, so that no early payload is lost.
  const unsubscribe = await api.onUpdaterProgress((progress) => {
    if (!progress || progress.operation_id !== operationId) return;
    onProgress?.(progress);
    if (progress.installing === true) progressToast(key, installingText(version), 100);
    else progressToast(key, downloadingText(version), downloadedShare(progress), cancel);
  });
  progressToast(key, downloadingText(version), null, cancel);
  try {
    await api.installUpdate(operationId);
  } finally {
    unsubscribe();
    dismissToast(key);
  }
}
