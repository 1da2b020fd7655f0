// What the shared pack contains: the pack contents editor over the instance's export tree, with
// the flavor switch and the signing box. Every change hands the new selection up; user edits also
// tell the dialog that the pack now differs from what was published.
import { useCallback, useEffect, useRef, useState } from "react";
import * as api from "../../api";
import type { ExportTree } from "../../components/pack_contents";
import { toast } from "../../components/toasts";
import { ToggleRow } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { ContentsStep, type PanelId, type Panels } from "../pack_export/contents_step";
import { SigningBox } from "../pack_export/details_step";
import { signingActive, type ExportSetup } from "../pack_export/export_setup";
import { loadModIcons } from "../pack_export/mod_icons";
import { editorStart, selectionOf, withTree, type EditorState, type ShareSelection } from "./share_selection";

export interface ShareContentEditorProps {
  instanceId: string;
  initial: ShareSelection | null;
  onChange: (selection: ShareSelection) => void;
  onDirty: () => void;
}

/** Icon look-ups running side by side. */
const iconWorkers = 3;

export function ShareContentEditor({ instanceId, initial, onChange, onDirty }: ShareContentEditorProps) {
  const t = useT();
  const [state, setState] = useState<EditorState>(() => editorStart(initial));
  const [tree, setTree] = useState<ExportTree | null>(null);
  const [loading, setLoading] = useState(true);
  const [icons, setIcons] = useState<ReadonlyMap<string, string>>(new Map());
  const [panels, setPanels] = useState<Panels>({ flavors: true, mods: true, files: false });
  const [publicKey, setPublicKey] = useState<string | null>(null);
  const hadInitial = useRef(initial !== null);
  const answered = useRef(0);
  // Raised by every tree request and on leaving: icon work of an older tree stops.
  const generation = useRef(0);
  const handlers = useRef({ onChange, onDirty });
  handlers.current = { onChange, onDirty };

  const load = useCallback(() => {
    const mine = ++generation.current;
    const current = () => generation.current === mine;
    setLoading(true);
    api.exportTree(instanceId).then(
      (next) => {
        if (!current()) return;
        const first = answered.current++ === 0;
        setTree(next);
        setLoading(false);
        setState((held) => withTree(held, next, first, hadInitial.current));
        void loadModIcons(instanceId, next.mods, current, (path, url) => setIcons((held) => new Map(held).set(path, url)), iconWorkers);
      },
      (failure) => {
        if (!current()) return;
        setLoading(false);
        toast(failureText(failure), "error");
      },
    );
  }, [instanceId]);

  useEffect(() => {
    load();
    return () => {
      generation.current++;
    };
  }, [load]);

  // The selection means something only once the tree has been merged into it.
  useEffect(() => {
    if (tree !== null) handlers.current.onChange(selectionOf(state));
  }, [state, tree]);

  const signing = signingActive(state.setup);
  const signFormat = state.setup.signFormat;
  useEffect(() => {
    setPublicKey(null);
    if (!signing) return;
    let live = true;
    api.unsupPublicKey(instanceId, signFormat).then(
      (key) => live && setPublicKey(String(key)),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [signing, signFormat, instanceId]);

  const edit = (change: (setup: ExportSetup) => Partial<ExportSetup>) => {
    setState((held) => ({ ...held, setup: { ...held.setup, ...change(held.setup) } }));
    handlers.current.onDirty();
  };

  const { setup } = state;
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
