// What the export dialog loads: the export tree with its mod icons, and the saved configurations.
import { useCallback, useEffect, useRef, useState } from "react";
import * as api from "../../api";
import type { ExportConfig } from "../../api/commands.generated";
import type { ExportTree } from "../../components/pack_contents";
import { toast } from "../../components/toasts";
import { failureText } from "../../api/failure_text";
import { loadModIcons } from "./mod_icons";

export interface ExportData {
  tree: ExportTree | null;
  loadingTree: boolean;
  icons: ReadonlyMap<string, string>;
  configs: ExportConfig[];
  reloadTree: () => void;
  reloadConfigs: () => void;
}

/** `onFirstTree` runs once, with the first tree that arrives. */
export function useExportData(instanceId: string, onFirstTree: (tree: ExportTree) => void): ExportData {
  const [tree, setTree] = useState<ExportTree | null>(null);
  const [loadingTree, setLoadingTree] = useState(true);
  const [icons, setIcons] = useState<ReadonlyMap<string, string>>(new Map());
  const [configs, setConfigs] = useState<ExportConfig[]>([]);
  // Raised by every tree request and at closing: icon work of an older tree stops.
  const generation = useRef(0);
  const firstTree = useRef(onFirstTree);
  firstTree.current = onFirstTree;
  const hadTree = useRef(false);
  const open = useRef(true);

  const reloadConfigs = useCallback(() => {
    api.listExportConfigs(instanceId).then(
      (answer) => open.current && setConfigs(answer),
      () => open.current && setConfigs([]),
    );
  }, [instanceId]);

  const reloadTree = useCallback(() => {
    const mine = ++generation.current;
    const current = () => generation.current === mine;
    setLoadingTree(true);
    api.exportTree(instanceId).then(
      (next) => {
        if (!current()) return;
        setTree(next);
        setLoadingTree(false);
        if (!hadTree.current) {
          hadTree.current = true;
          firstTree.current(next);
        }
        void loadModIcons(instanceId, next.mods, current, (path, url) =>
          setIcons((held) => new Map(held).set(path, url)),
        );
      },
      (failure) => {
        if (!current()) return;
        setLoadingTree(false);
        toast(failureText(failure), "error");
      },
    );
  }, [instanceId]);

  useEffect(() => {
    open.current = true;
    reloadConfigs();
    reloadTree();
    return () => {
      open.current = false;
      generation.current++;
    };
  }, [reloadConfigs, reloadTree]);

  return { tree, loadingTree, icons, configs, reloadTree, reloadConfigs };
}
