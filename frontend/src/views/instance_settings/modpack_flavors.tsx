// "Change flavors" of an unsup pack: a modal reads the pack's groups, then shows the picker over
// them; a confirmed choice is stored, the record reloaded and the pack synced.
import { Loader2 } from "lucide-react";
import { useId, useRef, useState } from "react";
import * as api from "../../api";
import type { Instance } from "../../api/types";
import { FlavorPicker, readFlavorGroups, type PickerGroup } from "../../components/flavor_picker";
import { FrameDialog } from "../../components/frame_dialog";
import { useDelayedClose } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { applyFlavors } from "./modpack_section_rules";

export interface ModpackFlavorsProps {
  instance: Instance;
  packUrl: string;
  maintaining: boolean;
  onError: (text: string) => void;
  onSaveInstance: (instance: Instance) => void;
}

type Modal = "closed" | "loading" | PickerGroup[];

function PickerModal(props: {
  instance: Instance;
  groups: PickerGroup[];
  maintaining: boolean;
  onConfirm: (choiceIds: string[]) => void;
  onClosed: () => void;
}) {
  const t = useT();
  const titleId = useId();
  const { closing, close } = useDelayedClose(props.onClosed);
  return (
    <FrameDialog closing={closing} onDismiss={close} labelledBy={titleId} width={560}>
      <div id={titleId} hidden>
        {t("instanceSettings.modpack.changeFlavors")}
      </div>
      <FlavorPicker
        title={props.instance.name}
        groups={props.groups}
        preset={props.instance.unsup_flavors ?? []}
        busy={props.maintaining}
        confirmLabel={t("instanceSettings.modpack.applyFlavors")}
        onBack={close}
        onConfirm={(ids) => {
          if (closing) return;
          close();
          props.onConfirm(ids);
        }}
      />
    </FrameDialog>
  );
}

export function ModpackFlavors({ instance, packUrl, maintaining, onError, onSaveInstance }: ModpackFlavorsProps) {
  const t = useT();
  const titleId = useId();
  const [modal, setModal] = useState<Modal>("closed");
  // A lookup whose modal was closed meanwhile is dropped.
  const lookup = useRef(0);

  const open = () => {
    const asked = ++lookup.current;
    setModal("loading");
    api.inspectPackwizFlavors(packUrl).then(
      (answer) => {
        if (lookup.current !== asked) return;
        const groups = readFlavorGroups(answer);
        if (groups.length > 0) {
          setModal(groups);
          return;
        }
        setModal("closed");
        onError(t("instanceSettings.modpack.noFlavors"));
      },
      (failure) => {
        if (lookup.current !== asked) return;
        setModal("closed");
        onError(failureText(failure));
      },
    );
  };

  const closeNow = () => {
    lookup.current++;
    setModal("closed");
  };

  const confirm = (choiceIds: string[]) => {
    applyFlavors(instance.id, choiceIds, onSaveInstance).catch((failure) => onError(failureText(failure)));
  };

  return (
    <>
      <button type="button" className="btn btn-secondary btn-sm" disabled={modal === "loading" || maintaining} onClick={open}>
        {t("instanceSettings.modpack.changeFlavors")}
      </button>
      {modal === "loading" && (
        <FrameDialog closing={false} onDismiss={closeNow} labelledBy={titleId} width={360}>
          <div className="dialog-body modpack-flavor-check">
            <Loader2 size={18} className="spin" aria-hidden="true" />
            <span id={titleId}>{t("instanceSettings.modpack.readingFlavors")}</span>
          </div>
        </FrameDialog>
      )}
      {Array.isArray(modal) && (
        <PickerModal instance={instance} groups={modal} maintaining={maintaining} onConfirm={confirm} onClosed={closeNow} />
      )}
    </>
  );
}
