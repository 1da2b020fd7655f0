// The back end's records with the back end's snake_case keys, from the module generated from
// the command table and the records' field tables.

export type {
  Account,
  AccountStore,
  FeaturedPack,
  FeaturedServer,
  FileFailure,
  Instance,
  InstanceFolder,
  InstanceProgress,
  LauncherSettings,
  ModpackStatus,
  NewsItem,
  PackShare,
  PackSource,
  PlayerCount,
  QuickPlay,
  SchematicProviderStatus,
  SchematicsStatus,
  SharedNews,
  SharePackParams,
} from "./commands.generated";

/** File bytes as the commands take them: a JSON list of numbers 0 to 255. */
export type FileBytes = ArrayLike<number> | ArrayBuffer;

export function byteList(bytes: FileBytes): number[] {
  return Array.from(bytes instanceof ArrayBuffer ? new Uint8Array(bytes) : bytes);
}
