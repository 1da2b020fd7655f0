// The skin library's work with the back end: the account's answers loaded on start and after each
// change, the default skins, and the operations on presets, each failure shown in the error box.
import { useEffect, useReducer, useRef } from "react";
import * as api from "../../api";
import { failureText } from "../../api/failure_text";
import { toast } from "../../components/toasts";
import { useT } from "../../i18n";
import { cachedAccount, fetchBytes, fetchSections, loadAccount, type DefaultSkin } from "./skin_data";
import { addSkinSeed, skinExport, skinLook } from "./skin_library_rules";
import { initialSkinLibrary, skinLibraryReducer } from "./skin_library_state";
import { seedsFromFiles } from "./skin_files";
import { duplicateName, isWebAddress, withVersion } from "./skin_names";

export interface SkinLibraryInput {
  accountId: string;
  username: string | null;
  onSkinApplied?: () => void;
  /** Add skin without a skin address to start from: the file picker. */
  pickFiles: () => void;
}

export function useSkinLibrary({ accountId, username, onSkinApplied, pickFiles }: SkinLibraryInput) {
  const t = useT();
  const [state, dispatch] = useReducer(skinLibraryReducer, accountId, (id) => initialSkinLibrary(cachedAccount(id)));
  const live = useRef(true);
  const { profile } = state;
  const look = skinLook(state.library, profile, username);

  const reload = () => {
    if (!api.isDesktopShell()) return;
    loadAccount(
      accountId,
      (library) => live.current && dispatch({ type: "libraryLoaded", library }),
      (next) => {
        if (!live.current) return;
        dispatch({ type: "profileLoaded", profile: next });
        if (!api.getFaceTexture(accountId) && next.skin_url) api.setFaceTexture(accountId, next.skin_url);
      },
    );
  };

  useEffect(() => {
    live.current = true;
    reload();
    fetchSections().then((sections) => live.current && dispatch({ type: "sectionsLoaded", sections }));
    return () => {
      live.current = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [accountId]);

  const fail = (failure: unknown) => live.current && dispatch({ type: "failed", text: failureText(failure) });
  const presetNames = () => look.presets.map((preset) => preset.name);

  return {
    state,
    dispatch,
    look,
    reload,
    showError: (text: string) => live.current && dispatch({ type: "failed", text }),

    takeFiles(files: File[]) {
      seedsFromFiles(files).then((seeds) => live.current && dispatch({ type: "seedsOpened", seeds }), fail);
    },

    addSkin() {
      const seed = addSkinSeed(look, profile);
      if (seed) dispatch({ type: "seedsOpened", seeds: [seed] });
      else pickFiles();
    },

    async fromDefault(skin: DefaultSkin) {
      dispatch({ type: "queueCleared" });
      try {
        const texture = isWebAddress(skin.texture) ? { url: skin.texture } : { data: await fetchBytes(skin.texture) };
        if (!live.current) return;
        dispatch({ type: "seedOpened", seed: { name: skin.name, model: skin.model, capeId: null, preview: skin.texture, texture } });
      } catch (failure) {
        fail(failure);
      }
    },

    async apply(id: string, file: string) {
      dispatch({ type: "busy", busy: true });
      try {
        await api.applySavedSkin(accountId, id);
        api.setFaceTexture(accountId, withVersion(api.fileSrc(file)));
        if (!live.current) return;
        dispatch({ type: "applied", id });
        toast(t("skin.appliedSkin"), "success");
        onSkinApplied?.();
        reload();
      } catch (failure) {
        fail(failure);
      } finally {
        if (live.current) dispatch({ type: "busy", busy: false });
      }
    },

    remove(id: string) {
      api.deleteSkin(accountId, id).then(reload, fail);
    },

    duplicate(id: string, name: string) {
      api.duplicateSkin(accountId, id, duplicateName(name, presetNames())).then(reload, fail);
    },

    exportShown() {
      const request = skinExport(look, profile);
      if (!request) return;
      api.exportSkin(request.source, request.name).then(() => toast(t("skin.savedToDownloads"), "success"), fail);
    },
  };
}
