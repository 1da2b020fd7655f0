// The global files screen's work with the back end: the configuration loaded on start and after
// each change, the source instance's tree, and the save and delete behind the link check.
import { useCallback, useEffect, useReducer, useRef } from "react";
import * as api from "../../api";
import type { GlobalFilesSyncResult } from "../../api/commands.generated";
import { failureText } from "../../api/failure_text";
import type { Instance } from "../../api/types";
import { toast } from "../../components/toasts";
import { useT } from "../../i18n";
import { canSave, profileToSave, sourceIdOf } from "./global_files_editor_rules";
import { globalFilesReducer, initialGlobalFilesState } from "./global_files_editor_state";
import { resultText } from "./global_files_rules";

export const showFailure = (failure: unknown) => toast(failureText(failure), "error");

export interface GlobalFilesEditorInput {
  instances: readonly Instance[];
  selectedInstanceId: string | null;
  onInstancesChanged: () => void;
  ensureSymlinkSupport: () => Promise<boolean>;
}

export function useGlobalFilesEditor({ instances, selectedInstanceId, onInstancesChanged, ensureSymlinkSupport }: GlobalFilesEditorInput) {
  const t = useT();
  const [state, dispatch] = useReducer(globalFilesReducer, initialGlobalFilesState);
  const sourceId = sourceIdOf(state.chosenSource, instances, selectedInstanceId);

  const shown = useRef(true);
  useEffect(
    () => () => {
      shown.current = false;
    },
    [],
  );

  const loadConfig = useCallback(async () => {
    if (!api.isDesktopShell()) {
      dispatch({ type: "loadEnded" });
      return;
    }
    try {
      const { profiles } = await api.globalFilesConfig();
      if (!shown.current) return;
      dispatch({ type: "configLoaded", profiles });
    } catch (failure) {
      if (shown.current) showFailure(failure);
    } finally {
      if (shown.current) dispatch({ type: "loadEnded" });
    }
  }, []);

  useEffect(() => {
    void loadConfig();
  }, [loadConfig]);

  useEffect(() => {
    dispatch({ type: "treeLoaded", tree: [] });
    if (sourceId === null || !api.isDesktopShell()) return;
    let current = true;
    api.globalFilesTree(sourceId).then(
      (answer) => {
        if (current) dispatch({ type: "treeLoaded", tree: answer });
      },
      (failure) => {
        if (current) showFailure(failure);
      },
    );
    return () => {
      current = false;
    };
  }, [sourceId]);

  const afterChange = (result: GlobalFilesSyncResult) => {
    void loadConfig();
    onInstancesChanged();
    toast(resultText(t, result), "success");
  };

  /** Runs a change behind the link check while the screen shows it saving. */
  const change = async (send: () => Promise<GlobalFilesSyncResult>, done: () => void) => {
    dispatch({ type: "savingStarted" });
    try {
      if (!(await ensureSymlinkSupport())) return;
      const result = await send();
      if (!shown.current) return;
      done();
      afterChange(result);
    } catch (failure) {
      showFailure(failure);
    } finally {
      if (shown.current) dispatch({ type: "savingEnded" });
    }
  };

  const save = async () => {
    if (!canSave(state, sourceId) || sourceId === null) return;
    const profile = profileToSave(state);
    await change(
      () => api.saveGlobalFilesProfile(profile, sourceId),
      () => dispatch({ type: "saved", id: profile.id }),
    );
  };

  const remove = async () => {
    if (state.saving) return;
    await change(
      () => api.deleteGlobalFilesProfile(state.profileId),
      () => dispatch({ type: "deleted" }),
    );
  };

  return { state, dispatch, sourceId, save, remove };
}
