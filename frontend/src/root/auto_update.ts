// Start-up's silent update: when the setting asks for it, an available update is installed and
// the restart offered; any failure on the way is ignored without a message. Where something
// blocks the install (the package manager owns this copy), the player only hears of the version.
import * as api from "../api";
import { installLauncherUpdate } from "../components/launcher_update";
import { toast } from "../components/toasts";
import type { TFunction } from "../i18n";
import type { RootStore } from "../store/state";

export async function autoUpdate(store: RootStore, text: TFunction): Promise<void> {
  if (store.get().settings?.auto_update !== true) return;
  try {
    const check = await api.checkForUpdate();
    if (!check.available) return;
    const reason = await api.updateBlockReason().catch(() => null);
    if (reason) {
      toast(text("settings.updates.available", { version: check.version }), "info", reason);
      return;
    }
    await installLauncherUpdate(check.version);
    toast(text("settings.updates.installedToast", { version: check.version }), "success");
    store.patch({ restartVersion: check.version });
  } catch {
    // A background request: its failure is not the user's business.
  }
}
