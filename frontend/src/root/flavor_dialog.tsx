// The flavor dialog of a first play: a spinner while the pack's groups are read, then the picker.
// Back, Escape and the backdrop close it without launching; confirming launches after the exit.
import { Loader2 } from "lucide-react";
import { useId, useRef, useState } from "react";
import { FlavorPicker } from "../components/flavor_picker";
import { FrameDialog } from "../components/frame_dialog";
import { useDelayedClose } from "../components/widgets";
import { useT } from "../i18n";
import type { Instance } from "../api/types";
import type { FlavorPrompt } from "../store/state";

export interface FlavorDialogProps {
  prompt: FlavorPrompt;
  instances: readonly Instance[];
  /** Stores the chosen ids and launches. */
  onConfirm: (choiceIds: string[]) => void;
  /** Closes the dialog without launching. */
  onDismiss: () => void;
}

export function FlavorDialog({ prompt, instances, onConfirm, onDismiss }: FlavorDialogProps) {
  const t = useT();
  const titleId = useId();
  const [confirming, setConfirming] = useState(false);
  // What runs once the exit animation is over: the launch or the plain close.
  const after = useRef<() => void>(onDismiss);
  const { closing, close } = useDelayedClose(() => after.current());
  const dismiss = () => {
    if (closing) return;
    after.current = onDismiss;
    close();
  };
  const name = instances.find((entry) => entry.id === prompt.instanceId)?.name || t("addInstance.modpackFallback");

  if (prompt.groups === "loading") {
    // Closed at once, without the exit animation, so that the lookup's late answer is dropped
    // rather than launching a pack without groups behind a fading dialog.
    return (
      <FrameDialog closing={closing} onDismiss={onDismiss} labelledBy={titleId} width={360}>
        <div className="dialog-body root-flavor-check">
          <Loader2 size={18} className="spin" aria-hidden="true" />
          <span id={titleId}>{t("addInstance.checkingOptional")}</span>
        </div>
      </FrameDialog>
    );
  }
  return (
    <FrameDialog closing={closing} onDismiss={dismiss} labelledBy={titleId} width={560}>
      <div id={titleId} hidden>
        {t("quickSettings.flavors")}
      </div>
      <FlavorPicker
        title={name}
        groups={prompt.groups}
        busy={confirming}
        confirmLabel={t("page.installAndPlay")}
        onBack={dismiss}
        onConfirm={(ids) => {
          if (closing) return;
          setConfirming(true);
          after.current = () => onConfirm(ids);
          close();
        }}
      />
    </FrameDialog>
  );
}
