// Changing the chosen flavors of an unsup pack: the picker over the pack's groups, then the
// choice is stored, the record reloaded and the pack synced.
import { Loader2 } from "lucide-react";
import { useId, useRef, useState } from "react";
import * as api from "../../api";
import type { Instance } from "../../api/types";
import { FlavorPicker, readFlavorGroups, type PickerGroup } from "../../components/flavor_picker";
import { FrameDialog } from "../../components/frame_dialog";
import { toast } from "../../components/toasts";
import { useDelayedClose } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import type { QuickControlProps } from "./control_props";

/** Unsup packwiz packs that the user does not host: a hosted pack keeps every mod. */
export function flavorsChangeable(instance: Instance): boolean {
  return instance.pack?.kind === "packwiz" && instance.pack.unsup === true && instance.share == null;
}

/** The picker in its dialog; closing reports the confirmed ids, or null after back or a dismissal. */
function PickerDialog(props: { instance: Instance; groups: PickerGroup[]; onClosed: (choiceIds: string[] | null) => void }) {
  const t = useT();
  const titleId = useId();
  const chosen = useRef<string[] | null>(null);
  const [confirmed, setConfirmed] = useState(false);
  const { closing, close } = useDelayedClose(() => props.onClosed(chosen.current));
  return (
    <FrameDialog closing={closing} onDismiss={close} labelledBy={titleId} width={560}>
      <div id={titleId} hidden>
        {t("quickSettings.flavors")}
      </div>
      <FlavorPicker
        title={props.instance.name}
        groups={props.groups}
        preset={props.instance.unsup_flavors ?? []}
        busy={confirmed}
        confirmLabel={t("instanceSettings.modpack.applyFlavors")}
        onBack={close}
        onConfirm={(ids) => {
          if (closing) return;
          chosen.current = ids;
          setConfirmed(true);
          close();
        }}
      />
    </FrameDialog>
  );
}

export function FlavorControl({ instance, onSaveInstance }: QuickControlProps) {
  const t = useT();
  const [loading, setLoading] = useState(false);
  const [applying, setApplying] = useState(false);
  const [groups, setGroups] = useState<PickerGroup[] | null>(null);
  const url = instance.pack?.kind === "packwiz" ? instance.pack.url : "";

  const open = () => {
    setLoading(true);
    api
      .inspectPackwizFlavors(url)
      .then((answer) => {
        const list = readFlavorGroups(answer);
        if (list.length === 0) toast(t("quickSettings.noFlavorGroups"), "info");
        else setGroups(list);
      })
      .catch((failure) => toast(failureText(failure), "error"))
      .finally(() => setLoading(false));
  };

  const closed = (choiceIds: string[] | null) => {
    setGroups(null);
    if (choiceIds !== null) apply(choiceIds);
  };

  const apply = (choiceIds: string[]) => {
    setApplying(true);
    api
      .setPackwizFlavors(instance.id, choiceIds)
      .then(() => api.getInstance(instance.id))
      .then((updated) => {
        onSaveInstance(updated);
        return api.syncModpack(instance.id);
      })
      .then(() => toast(t("quickSettings.flavorsUpdated"), "success"))
      .catch((failure) => toast(failureText(failure), "error"))
      .finally(() => setApplying(false));
  };

  return (
    <>
      <button type="button" className="btn btn-secondary btn-sm" disabled={loading || applying} onClick={open}>
        {loading && <Loader2 size={14} className="spin" aria-hidden />}
        {t("instanceSettings.modpack.changeFlavors")}
      </button>
      {groups !== null && (
        <PickerDialog instance={instance} groups={groups} onClosed={closed} />
      )}
    </>
  );
}
