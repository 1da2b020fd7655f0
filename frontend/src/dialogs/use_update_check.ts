// The About dialog's update check: asks whether a newer launcher is out, and installs it with the
// download's progress unless the system forbids it; a download cancelled from its toast is no error.
import { useState } from "react";
import * as api from "../api";
import { installLauncherUpdate, type UpdaterProgress } from "../components/launcher_update";
import { isCancelled } from "../components/operation_ids";
import { toast } from "../components/toasts";
import { useT } from "../i18n";

const failureText = (failure: unknown) => (failure instanceof Error ? failure.message : String(failure));

/** 100 once the download is complete, else the downloaded share while the total is known. */
export function updatePercent(progress: Partial<UpdaterProgress>, previous: number | null): number | null {
  if (progress.done === true || progress.installing === true) return 100;
  const { downloaded, total } = progress;
  if (typeof total === "number" && total > 0 && typeof downloaded === "number")
    return Math.min(100, Math.round((downloaded / total) * 100));
  return previous;
}

export function useUpdateCheck(onUpdateInstalled: (version: string) => void, onError: (message: string) => void) {
  const t = useT();
  const [checking, setChecking] = useState(false);
  const [installing, setInstalling] = useState(false);
  const [percent, setPercent] = useState<number | null>(null);
  const [upToDate, setUpToDate] = useState(false);

  const check = async () => {
    setChecking(true);
    setUpToDate(false);
    try {
      const answer = await api.checkForUpdate();
      if (!answer?.available) {
        setUpToDate(true);
        toast(t("settings.updates.latestToast"), "success");
        return;
      }
      const reason = await api.updateBlockReason().catch(() => null);
      if (reason) {
        onError(reason);
        return;
      }
      setInstalling(true);
      setPercent(0);
      try {
        await installLauncherUpdate(answer.version, (progress) => setPercent((previous) => updatePercent(progress, previous)));
        toast(t("settings.updates.installedToast", { version: answer.version }), "success");
        onUpdateInstalled(answer.version);
      } finally {
        setInstalling(false);
        setPercent(null);
      }
    } catch (failure) {
      // A download cancelled from its toast is the user's own doing.
      if (!isCancelled(failure)) onError(failureText(failure));
    } finally {
      setChecking(false);
    }
  };

  return { checking, installing, percent, upToDate, check };
}
