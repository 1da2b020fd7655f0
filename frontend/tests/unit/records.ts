// Records as the tests write them: only the keys a case reads. The keys given are checked
// against the generated record types; the required keys a case leaves out are never read.
import type { ExportConfig, ExportSelection } from "../../src/api/commands.generated";
import type { Account, FeaturedPack, Instance, InstanceFolder, LauncherSettings, ModpackStatus, PackShare } from "../../src/api/types";

export const instanceOf = (fields: Partial<Instance>): Instance => fields as Instance;
export const accountOf = (fields: Partial<Account>): Account => fields as Account;
export const featuredOf = (fields: Partial<FeaturedPack>): FeaturedPack => fields as FeaturedPack;
export const shareOf = (fields: Partial<PackShare>): PackShare => fields as PackShare;
export const folderOf = (fields: Partial<InstanceFolder>): InstanceFolder => fields as InstanceFolder;
export const settingsOf = (fields: Partial<LauncherSettings>): LauncherSettings => fields as LauncherSettings;
export const modStatusOf = (fields: Partial<ModpackStatus>): ModpackStatus => fields as ModpackStatus;
/** A saved export configuration, read whole when opened: every key at an empty default, then the case's. */
export const exportConfigOf = ({ selection, ...fields }: Partial<Omit<ExportConfig, "selection">> & { selection?: Partial<ExportSelection> } = {}): ExportConfig => ({
  id: "",
  name: "",
  format: "packwiz",
  pack_name: "",
  author: "",
  version: "",
  created_at: 0,
  unsup: false,
  sign: false,
  sign_format: "signify",
  ...fields,
  selection: { mods: [], files: [], known_mods: [], optional: {}, flavor_groups: [], flavor_assignments: {}, ...selection },
});
/** Any other record: only the keys a case reads. */
export const partOf = <T>(fields: Partial<T>): T => fields as T;
/** A value where a record is expected that the back end would not write: how the page copes. */
export const offShape = <T>(value: unknown): T => value as T;
