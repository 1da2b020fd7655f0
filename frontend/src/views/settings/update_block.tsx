// The update controls of the "Updates" section: check, the available version with any reason that
// blocks installing it, and the install with its own progress panel.
import { Loader2 } from "lucide-react";
import { useState } from "react";
import * as api from "../../api";
import { installLauncherUpdate } from "../../components/launcher_update";
import { isCancelled } from "../../components/operation_ids";
import { toast } from "../../components/toasts";
import { updatePercent } from "../../dialogs/use_update_check";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";

export interface UpdateBlockProps {
  onError: (message: string) => void;
  onUpdateInstalled: (version: string) => void;
}

interface Found {
  version: string;
  blockReason: string | null;
}

/** Where the bar stands while the download's share is unknown. */
const unknownShare = 40;

export function UpdateBlock({ onError, onUpdateInstalled }: UpdateBlockProps) {
  const t = useT();
  const [phase, setPhase] = useState<"idle" | "checking" | "installing">("idle");
  const [found, setFound] = useState<Found | null>(null);
  const [checked, setChecked] = useState(false);
  const [percent, setPercent] = useState<number | null>(null);

  const check = async () => {
    setPhase("checking");
    try {
      const answer = await api.checkForUpdate();
      setChecked(true);
      if (answer?.available && typeof answer.version === "string") {
        const reason = await api.updateBlockReason().catch(() => null);
        setFound({ version: answer.version, blockReason: typeof reason === "string" && reason !== "" ? reason : null });
      } else {
        setFound(null);
        toast(t("settings.updates.latestToast"), "success");
      }
    } catch (failure) {
      onError(failureText(failure));
    } finally {
      setPhase("idle");
    }
  };

  const install = async (version: string) => {
    setPhase("installing");
    setPercent(0);
    try {
      await installLauncherUpdate(version, (progress) => setPercent((previous) => updatePercent(progress, previous)));
      toast(t("settings.updates.installedToast", { version }), "success");
      onUpdateInstalled(version);
      setFound(null);
      setChecked(false);
    } catch (failure) {
      // A download cancelled from its toast is the user's own doing.
      if (!isCancelled(failure)) onError(failureText(failure));
    } finally {
      setPhase("idle");
      setPercent(null);
    }
  };

  if (phase === "installing") {
    return (
      <div className="settings-update-progress" role="status">
        <div className="settings-update-progress-head">
          <span>{t("settings.updates.downloading")}</span>
          {percent !== null && <span>{percent}%</span>}
        </div>
        <div className="settings-update-bar">
          <div className="settings-update-bar-fill" style={{ width: `${percent ?? unknownShare}%` }} />
        </div>
      </div>
    );
  }

  if (found !== null) {
    return (
      <div className="settings-update">
        <p className="settings-text">{t("settings.updates.available", { version: found.version })}</p>
        {found.blockReason !== null && <p className="settings-warning">{found.blockReason}</p>}
        <button
          type="button"
          className="btn vizad-btn"
          disabled={found.blockReason !== null}
          onClick={() => void install(found.version)}
        >
          {t("settings.updates.downloadInstall", { version: found.version })}
        </button>
      </div>
    );
  }

  return (
    <div className="settings-update settings-row-inline">
      <button type="button" className="btn vizad-btn" disabled={phase !== "idle"} onClick={() => void check()}>
        {phase === "checking" && <Loader2 size={14} className="spin" aria-hidden="true" />}
        {t("settings.updates.check")}
      </button>
      {checked && phase === "idle" && <span className="settings-tag">{t("settings.updates.upToDate")}</span>}
    </div>
  );
}
