// The back end's records with the back end's snake_case keys. Those with a field table come
// from the generated module; the answers below are written by hand in the back end, so are
// their types here.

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
  PackShare,
  PackSource,
  QuickPlay,
  SchematicProviderStatus,
  SchematicsStatus,
  SharedNews,
  SharePackParams,
} from "./records.generated";

export interface CliReadyAnswer {
  open: string | null;
  command: string | null;
}

export interface UpdateCheck {
  available: boolean;
  version: string;
  current_version?: string;
  notes?: string;
}

/** File bytes as the commands take them: a JSON list of numbers 0 to 255. */
export type FileBytes = ArrayLike<number> | ArrayBuffer;

export function byteList(bytes: FileBytes): number[] {
  return Array.from(bytes instanceof ArrayBuffer ? new Uint8Array(bytes) : bytes);
}
