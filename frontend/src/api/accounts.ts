// Accounts, skins and capes.
import { invoke } from "../ipc/channel";
import { byteList, type FileBytes } from "./types";

/** A preset's texture: the file's bytes or the address of a skin. */
export interface SkinTexture {
  data?: FileBytes;
  url?: string;
}

export const getAccounts = () => invoke("get_accounts");
export const selectAccount = (id: string) => invoke("select_account", { id });
export const removeAccount = (id: string) => invoke("remove_account", { id });
export const accountStatus = (id: string) => invoke("account_status", { id });
export const addOfflineAccount = (username: string) => invoke("add_offline_account", { username });
export const skinProfile = (accountId: string) =>
  invoke("skin_profile", { accountId });
/** A null cape hides the cape. */
export const setCape = (accountId: string, capeId: string | null) =>
  invoke("set_cape", { accountId, capeId: capeId ?? null });
export const listSkins = (accountId: string) => invoke("list_skins", { accountId });
export const seedCurrentSkin = (accountId: string) => invoke("seed_current_skin", { accountId });
export const deleteSkin = (accountId: string, skinId: string) => invoke("delete_skin", { accountId, skinId });
export const applySavedSkin = (accountId: string, skinId: string) =>
  invoke("apply_saved_skin", { accountId, skinId });
export const createPreset = (
  accountId: string,
  name: string,
  model: string,
  capeId: string | null,
  texture: SkinTexture,
) =>
  invoke("create_preset", {
    accountId,
    name,
    model,
    capeId: capeId ?? null,
    data: "data" in texture && texture.data != null ? byteList(texture.data) : null,
    url: "url" in texture && texture.url != null ? texture.url : null,
  });
export const duplicateSkin = (accountId: string, skinId: string, name: string) =>
  invoke("duplicate_skin", { accountId, skinId, name });
export const updatePreset = (
  accountId: string,
  skinId: string,
  name: string,
  model: string,
  capeId: string | null,
  data: FileBytes | null,
) =>
  invoke("update_preset", {
    accountId,
    skinId,
    name,
    model,
    capeId: capeId ?? null,
    data: data == null ? null : byteList(data),
  });
export const exportSkin = (source: string, name: string) => invoke("export_skin", { source, name });
