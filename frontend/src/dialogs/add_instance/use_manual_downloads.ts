// The manual downloads' watch: the folders polled for the needed files, the files found or picked
// by hand, and the warning for a picked file that is not the one asked for.
import { useEffect, useRef, useState } from "react";
import * as api from "../../api";
import { useT } from "../../i18n";
import { matchPickedFile, type BlockedFile } from "./preflight";

export const manualPollInterval = 1200;

export function useManualDownloads(blocked: BlockedFile[], initialFolders: string[], onFoldersChange: (folders: string[]) => void) {
  const t = useT();
  const [folders, setFolders] = useState<string[]>(initialFolders);
  // The path found for each needed file name.
  const [found, setFound] = useState<Record<string, string>>({});
  const [warning, setWarning] = useState<string | null>(null);
  // Each tick reads the folders and missing files of its own moment.
  const now = useRef({ folders, found, blocked });
  now.current = { folders, found, blocked };

  useEffect(() => {
    let open = true;
    const tick = () => {
      const { folders: watched, found: held, blocked: needed } = now.current;
      const missing = needed.filter((file) => held[file.filename] === undefined);
      if (missing.length === 0 || watched.length === 0) return;
      api
        .scanManualMods(
          watched,
          missing.map((file) => ({ filename: file.filename, sha1: file.sha1 })),
        )
        .catch((): [string, string][] => [])
        .then((pairs) => {
          if (open && pairs.length > 0) setFound((current) => ({ ...current, ...Object.fromEntries(pairs) }));
        });
    };
    tick();
    const timer = setInterval(tick, manualPollInterval);
    return () => {
      open = false;
      clearInterval(timer);
    };
  }, []);

  const changeFolders = (next: string[]) => {
    setFolders(next);
    now.current.folders = next;
    onFoldersChange(next);
  };

  const addFolder = async () => {
    const folder = await api.pickFolder().catch(() => null);
    if (folder === null || now.current.folders.includes(folder)) return;
    changeFolders([...now.current.folders, folder]);
  };

  const addFile = async () => {
    const path = await api.pickModJar().catch(() => null);
    if (path === null) return;
    const file = matchPickedFile(now.current.blocked, path);
    if (!file) return;
    const valid = await api.validateManualMod(path, file.sha1).then(
      (answer) => answer === true,
      () => false,
    );
    if (valid) {
      setFound((current) => ({ ...current, [file.filename]: path }));
      setWarning(null);
    } else setWarning(t("blockedMods.invalidFile", { name: file.filename }));
  };

  const removeFolder = (folder: string) => changeFolders(now.current.folders.filter((entry) => entry !== folder));

  return { folders, found, warning, addFolder, addFile, removeFolder };
}
