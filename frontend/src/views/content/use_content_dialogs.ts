// Which of the content screen's dialogs is open: the add-content browser (on a project, or to
// search), the list export, the unlock confirmation and the update choice.
import { useState } from "react";
import type { BrowseHit } from "../../components/browse";

export function useContentDialogs() {
  const [browser, setBrowser] = useState<{ initial: BrowseHit | null } | null>(null);
  const [exportOpen, setExportOpen] = useState(false);
  const [unlockOpen, setUnlockOpen] = useState(false);
  const [updateOpen, setUpdateOpen] = useState(false);
  return { browser, setBrowser, exportOpen, setExportOpen, unlockOpen, setUnlockOpen, updateOpen, setUpdateOpen };
}

export type ContentDialogState = ReturnType<typeof useContentDialogs>;
