// The content screen's dialogs: the add-content browser, the list export, the unlock confirmation
// and the update choice, each drawn while the screen has it open.
import { useMemo } from "react";
import type { Instance } from "../../api/types";
import { AddContentBrowser } from "./add_content";
import { ContentExportDialog } from "./content_export";
import { installedMaps, projectTypeOf } from "./content_rules";
import type { CategoryTab, InstalledContent, SourceFilter } from "./content_types";
import { UnlockDialog } from "./unlock_dialog";
import { UpdateDialog } from "./update_dialog";
import type { ContentDialogState } from "./use_content_dialogs";

export interface ContentDialogsProps {
  dialogs: ContentDialogState;
  instance: Instance;
  instanceId: string;
  packName: string;
  /** Null until the list is first known; the export waits for it. */
  rows: readonly InstalledContent[] | null;
  all: readonly InstalledContent[];
  updatable: readonly InstalledContent[];
  locked: boolean;
  sharedInstall: boolean;
  /** The filters the browser starts from. */
  tab: CategoryTab;
  source: SourceFilter;
  onChanged: () => void;
  onToggleLock: () => void;
  onUpdate: (keys: string[]) => void;
}

export function ContentDialogs(props: ContentDialogsProps) {
  const { dialogs, instanceId, rows, all, locked, source } = props;
  const { browser, setBrowser, setUnlockOpen } = dialogs;
  const maps = useMemo(() => installedMaps(all, locked), [all, locked]);
  return (
    <>
      {browser && (
        <AddContentBrowser
          instance={props.instance}
          initialType={projectTypeOf(props.tab)}
          installed={maps}
          onClose={() => setBrowser(null)}
          onContentChanged={props.onChanged}
          initial={browser.initial}
          initialSource={source === "modrinth" || source === "curseforge" ? source : null}
          onUnlock={
            locked
              ? () => {
                  setBrowser(null);
                  setUnlockOpen(true);
                }
              : undefined
          }
        />
      )}
      {dialogs.exportOpen && rows && (
        <ContentExportDialog
          // The dialog names a blank pack "Content" itself, as its documents are English.
          packName={props.packName.trim()}
          instanceId={instanceId}
          rows={rows}
          onClose={() => dialogs.setExportOpen(false)}
        />
      )}
      {dialogs.unlockOpen && (
        <UnlockDialog sharedInstall={props.sharedInstall} onConfirm={props.onToggleLock} onClose={() => setUnlockOpen(false)} />
      )}
      {dialogs.updateOpen && <UpdateDialog rows={props.updatable} onConfirm={props.onUpdate} onClose={() => dialogs.setUpdateOpen(false)} />}
    </>
  );
}
