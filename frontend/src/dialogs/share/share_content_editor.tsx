// What the shared pack contains: the pack contents editor over the instance's export tree, with
// the flavor switch and the signing box. Every change hands the new selection up; user edits also
// tell the dialog that the pack now differs from what was published.
import { useState } from "react";
import * as api from "../../api";
import { toast } from "../../components/toasts";
import { ToggleRow } from "../../components/widgets";
import { useT } from "../../i18n";
import type { PanelId, Panels } from "../pack_export/contents_panels";
import { ContentsStep } from "../pack_export/contents_step";
import { SigningBox } from "../pack_export/details_step";
import type { ShareSelection } from "./share_selection";
import { useShareContent } from "./use_share_content";

export interface ShareContentEditorProps {
  instanceId: string;
  initial: ShareSelection | null;
  onChange: (selection: ShareSelection) => void;
  onDirty: () => void;
}

export function ShareContentEditor({ instanceId, initial, onChange, onDirty }: ShareContentEditorProps) {
  const t = useT();
  const { setup, tree, loading, icons, publicKey, load, edit } = useShareContent(instanceId, initial, onChange, onDirty);
  const [panels, setPanels] = useState<Panels>({ flavors: true, mods: true, files: false });

  const curseforgeSelected = tree?.mods.some((mod) => mod.source === "curseforge" && setup.mods.has(mod.path)) ?? false;
  return (
    <div className="share-editor">
      <ToggleRow
        label={t("share.editorUnsupTitle")}
        description={t("share.editorUnsupDesc")}
        checked={setup.unsup}
        onChange={(unsup) => edit(() => ({ unsup }))}
      />
      {setup.unsup && (
        <SigningBox
          setup={setup}
          publicKey={publicKey}
          curseforgeSelected={curseforgeSelected}
          onChange={(change) => edit(() => change)}
          onCopyKey={() => {
            if (publicKey === null) return;
            void api.copyText(`public_key=${publicKey}`);
            toast(t("instanceSettings.export.modal.keyCopied"), "success");
          }}
        />
      )}
      <ContentsStep
        title={null}
        setup={setup}
        tree={tree}
        loading={loading}
        icons={icons}
        panels={panels}
        onPanel={(panel: PanelId, open) => setPanels((held) => ({ ...held, [panel]: open }))}
        onRefresh={load}
        onEdit={edit}
      />
    </div>
  );
}
