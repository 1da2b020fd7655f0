// A world's backup and export: each under a progress toast of its own key, then an outcome toast.
import { copyText } from "../../api/shell";
import { backupWorld, exportWorld, type WorldRow } from "../../api/worlds";
import { dismissToast, progressToast, toast } from "../../components/toasts";
import type { TFunction } from "../../i18n";
import { failureText } from "../../api/failure_text";

async function underToast<T>(key: string, message: string, job: () => Promise<T>, done: (answer: T) => string): Promise<void> {
  progressToast(key, message, null);
  try {
    const answer = await job();
    dismissToast(key);
    toast(done(answer), "success");
  } catch (failure) {
    dismissToast(key);
    toast(failureText(failure), "error");
  }
}

export function backUpWorld(instanceId: string, world: WorldRow, t: TFunction): Promise<void> {
  const name = world.name;
  return underToast(
    `world-backup:${instanceId}:${world.folder}`,
    t("worlds.backingUp", { name }),
    () => backupWorld(instanceId, world.folder),
    () => t("worlds.backedUp", { name }),
  );
}

/** The archive goes to the Downloads folder; its path is what the toast shows. */
export function exportWorldZip(instanceId: string, world: WorldRow, t: TFunction): Promise<void> {
  return underToast(
    `world-export:${instanceId}:${world.folder}`,
    t("worlds.exportingWorld", { name: world.name }),
    () => exportWorld(instanceId, world.folder),
    (path) => t("worlds.savedTo", { path: String(path ?? "") }),
  );
}

/** Copies the seed exactly as shown; the clipboard copy itself never fails. */
export async function copySeed(seed: string, t: TFunction): Promise<void> {
  await copyText(seed);
  toast(t("worlds.seedCopied"), "success");
}
