// What the content screen does to its rows: a switch and a removal shown at once, a version
// installed, the refresh, and the update of chosen rows under its toasts. A failed change shows
// its text and reloads the list with it standing.
import { useCallback, useState } from "react";
import { removeContent, setContentEnabled, updateSelectedContent } from "../../api/content";
import { failureText } from "../../api/failure_text";
import { toast } from "../../components/toasts";
import { useT } from "../../i18n";
import type { InstalledContent } from "./content_types";
import type { ContentList } from "./use_content_list";

export function useContentActions(instanceId: string, list: ContentList, onContentChanged: () => void) {
  const t = useT();
  const { setError, reload, change } = list;
  const [updating, setUpdating] = useState(false);

  const changed = useCallback(() => {
    reload();
    onContentChanged();
  }, [reload, onContentChanged]);

  const failed = useCallback(
    (failure: unknown) => {
      setError(failureText(failure));
      reload(true);
    },
    [setError, reload],
  );

  const toggle = useCallback(
    (row: InstalledContent) => {
      const enabled = !row.enabled;
      change((current) => current.map((entry) => (entry.path === row.path ? { ...entry, enabled } : entry)));
      setContentEnabled(instanceId, row.path, enabled).then(onContentChanged, failed);
    },
    [instanceId, change, onContentChanged, failed],
  );

  const remove = useCallback(
    (row: InstalledContent) => {
      change((current) => current.filter((entry) => entry.path !== row.path));
      removeContent(instanceId, row.path).then(onContentChanged, failed);
    },
    [instanceId, change, onContentChanged, failed],
  );

  const showError = useCallback((text: string) => setError(text), [setError]);

  const runUpdate = (keys: string[]) => {
    if (keys.length === 0) return;
    setUpdating(true);
    toast(t("mods.checkingUpdates", { count: keys.length }), "info");
    updateSelectedContent(instanceId, keys)
      .then((answer) => {
        const names = Array.isArray(answer) ? answer.map(String) : [];
        if (names.length === 0) toast(t("mods.upToDate"), "info");
        else toast(t("mods.updatedMods", { count: names.length, names: names.join(", ") }), "success");
        changed();
      })
      .catch((failure) => {
        setError(failureText(failure));
        toast(t("mods.updateFailed"), "error");
      })
      .finally(() => setUpdating(false));
  };

  return { updating, changed, toggle, remove, showError, runUpdate };
}
