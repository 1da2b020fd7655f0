// The modpack lock. Unlocking a pack installed from someone's share cuts it off from that share
// for good, so it asks first, inline below the switch.
import { useState } from "react";
import type { Instance } from "../../api/types";
import { ToggleRow } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { setLocked, unlockNeedsFork } from "./modpack_section_rules";

export interface ModpackLockProps {
  instance: Instance;
  onError: (text: string) => void;
  onSaveInstance: (instance: Instance) => void;
}

export function ModpackLock({ instance, onError, onSaveInstance }: ModpackLockProps) {
  const t = useT();
  const [asking, setAsking] = useState(false);
  const [working, setWorking] = useState(false);

  const send = (locked: boolean) => {
    setWorking(true);
    return setLocked(instance.id, locked, onSaveInstance)
      .then(() => true)
      .catch((failure) => {
        onError(failureText(failure));
        return false;
      })
      .finally(() => setWorking(false));
  };

  const change = (locked: boolean) => {
    if (!locked && unlockNeedsFork(instance)) setAsking(true);
    else void send(locked);
  };

  const fork = () => {
    void send(false).then((done) => {
      if (done) setAsking(false);
    });
  };

  return (
    <>
      <ToggleRow
        label={t("instanceSettings.modpack.lock")}
        description={t("instanceSettings.modpack.lockDesc")}
        checked={instance.modpack_locked === true}
        disabled={working || asking}
        onChange={change}
      />
      {asking && (
        <div className="modpack-box modpack-fork" role="group" aria-label={t("mods.forkTitleModal")}>
          <div className="modpack-box-title">{t("mods.forkTitleModal")}</div>
          <p className="settings-text">{t("mods.forkBody")}</p>
          <p className="settings-text text-danger">{t("mods.forkIrreversible")}</p>
          <div className="settings-pair">
            <button type="button" className="btn btn-ghost btn-sm" disabled={working} onClick={() => setAsking(false)}>
              {t("common.cancel")}
            </button>
            <button type="button" className="btn btn-danger btn-sm" disabled={working} onClick={fork}>
              {t("mods.forkAnyway")}
            </button>
          </div>
        </div>
      )}
    </>
  );
}
