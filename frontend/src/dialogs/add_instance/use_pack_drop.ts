// A pack archive brought to the dialog: dropped onto it, or dropped elsewhere before it opened. Its
// kind is detected (a packwiz archive or a platform's pack file) and the pack starts on its way.
import { useEffect, useRef, useState, type DragEvent } from "react";
import * as api from "../../api";
import type { PackFileInfo } from "../../api/commands.generated";
import { failureText } from "../../api/failure_text";
import { dismissToast, progressToast } from "../../components/toasts";
import { useT } from "../../i18n";
import { firstPackFile, packBaseName } from "./add_instance_rules";
import type { AddInstanceTab } from "./source_tabs";
import type { PendingPackPipeline } from "./use_pending_pack";

export interface PackDropOptions {
  pipeline: PendingPackPipeline;
  importOnly: boolean;
  initialImportFile: File | string | null;
  setTab: (tab: AddInstanceTab) => void;
  onError: (text: string) => void;
}

export function usePackDrop({ pipeline, importOnly, initialImportFile, setTab, onError }: PackDropOptions) {
  const t = useT();
  const [dragOver, setDragOver] = useState(false);
  const startPending = pipeline.start;

  const detect = async (file: File | string) => {
    if (pipeline.hasPending()) return;
    const fileName = typeof file === "string" ? (file.replace(/\\/g, "/").split("/").pop() ?? file) : file.name;
    const toastKey = `detect:${fileName}`;
    progressToast(toastKey, t("addInstance.detectingPack"), null);
    try {
      const path = typeof file === "string" ? file : await api.writeTempPack(file.name, await file.arrayBuffer());
      const found: PackFileInfo = (await api.detectPackFile(path)) ?? {};
      dismissToast(toastKey);
      if (found.kind === "packwiz") {
        if (!importOnly) setTab("packwiz");
        const url = await api.extractPackwizPack(path);
        startPending({ kind: "packwiz", url: String(url), name: "", unsup: found.unsup === true, publicKey: null });
      } else {
        const source = found.source === "modrinth" ? "modrinth" : "curseforge";
        startPending({ kind: "file", source, path, name: packBaseName(fileName) });
      }
    } catch (failure) {
      dismissToast(toastKey);
      onError(failureText(failure));
    }
  };

  // The file dropped elsewhere is detected once, when the dialog opens.
  const initialDetected = useRef(false);
  useEffect(() => {
    if (initialDetected.current || initialImportFile === null) return;
    initialDetected.current = true;
    void detect(initialImportFile);
    // Once per dialog: later changes of the file are not looked at.
  }, []);

  const onDrop = (event: DragEvent) => {
    event.preventDefault();
    setDragOver(false);
    if (pipeline.hasPending()) return;
    const files = [...(event.dataTransfer?.files ?? [])];
    const pack = firstPackFile(files);
    if (pack) void detect(pack);
    else if (files.length > 0) onError(t("addInstance.dropUnsupported"));
  };

  /** The handlers of the element a pack is dropped onto. */
  const dropTarget = {
    onDragOver: (event: DragEvent) => {
      event.preventDefault();
      if (!pipeline.hasPending()) setDragOver(true);
    },
    onDragLeave: (event: DragEvent) => {
      if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setDragOver(false);
    },
    onDrop,
  };

  return { dragOver, dropTarget };
}
