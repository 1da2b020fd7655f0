// What the root asks the back end about the selection and the library as they change: the selected
// instance's modpack status, the pictures to cache, the account's face and whether schematics are
// offered. An answer for an earlier selection is dropped.
import { useEffect, useRef } from "react";
import * as api from "../api";
import { currentAccount } from "../store/selection";
import type { RootState, RootStore } from "../store/state";
import { cacheableImages } from "./image_rules";

const ignore = () => undefined;

export function useSelectionFacts(inShell: boolean, state: RootState, store: RootStore) {
  const { patch } = store;
  const { selectedId, instances, accounts, contentVersion, statusRequest } = state;

  // The selected instance's modpack status.
  useEffect(() => {
    if (!inShell || selectedId === null) return;
    api
      .modpackStatus(selectedId)
      .then((status) => {
        if (store.get().selectedId === selectedId) patch({ modStatus: status });
      })
      .catch(ignore);
  }, [inShell, selectedId, statusRequest, store, patch]);

  // The instances' pictures go to the image cache in one call per change of the list.
  useEffect(() => {
    if (!inShell || instances.length === 0) return;
    const values = cacheableImages(instances);
    if (values.length > 0) api.cacheImages(values).catch(ignore);
  }, [inShell, instances]);

  // The current account's face texture, when none is known yet.
  useEffect(() => {
    const account = currentAccount(accounts);
    if (!inShell || !account || api.getFaceTexture(account.id)) return;
    api
      .skinProfile(account.id)
      .then((profile) => {
        if (profile?.skin_url) api.setFaceTexture(account.id, profile.skin_url);
      })
      .catch(ignore);
  }, [inShell, accounts]);

  // Whether the selected instance offers schematics; only the newest answer counts.
  const schematicsTicket = useRef(0);
  useEffect(() => {
    if (!inShell) return;
    const ticket = ++schematicsTicket.current;
    const settle = (available: boolean) => {
      if (ticket === schematicsTicket.current) patch({ schematicsAvailable: available });
    };
    if (selectedId === null) {
      settle(false);
      return;
    }
    api
      .schematicsStatus(selectedId)
      .then((status) => settle(status?.enabled === true))
      .catch(() => settle(false));
  }, [inShell, selectedId, instances, contentVersion, patch]);
}
