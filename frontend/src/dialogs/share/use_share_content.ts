// The shared content's editor state: the export tree of the instance with its mod icons, the
// selection merged into it, and the signing key while signing is on.
import { useCallback, useEffect, useRef, useState } from "react";
import * as api from "../../api";
import { failureText } from "../../api/failure_text";
import type { ExportTree } from "../../components/pack_contents";
import { toast } from "../../components/toasts";
import { signingActive, type ExportSetup } from "../pack_export/export_setup";
import { loadModIcons } from "../pack_export/mod_icons";
import { editorStart, selectionOf, withTree, type EditorState, type ShareSelection } from "./share_selection";

/** Icon look-ups running side by side. */
const iconWorkers = 3;

export function useShareContent(
  instanceId: string,
  initial: ShareSelection | null,
  onChange: (selection: ShareSelection) => void,
  onDirty: () => void,
) {
  const [state, setState] = useState<EditorState>(() => editorStart(initial));
  const [tree, setTree] = useState<ExportTree | null>(null);
  const [loading, setLoading] = useState(true);
  const [icons, setIcons] = useState<ReadonlyMap<string, string>>(new Map());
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

  const publicKey = useSigningKey(instanceId, state.setup);

  const edit = (change: (setup: ExportSetup) => Partial<ExportSetup>) => {
    setState((held) => ({ ...held, setup: { ...held.setup, ...change(held.setup) } }));
    handlers.current.onDirty();
  };

  return { setup: state.setup, tree, loading, icons, publicKey, load, edit };
}

/** The public key of the instance's signing key in the chosen format, while signing is on. */
function useSigningKey(instanceId: string, setup: ExportSetup): string | null {
  const [publicKey, setPublicKey] = useState<string | null>(null);
  const signing = signingActive(setup);
  const signFormat = setup.signFormat;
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
  return publicKey;
}
