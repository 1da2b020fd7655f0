// The back end's records as far as the front end's spine reads them. Records keep the back
// end's snake_case keys and carry every other field along unchanged, since they are sent back whole.

export type QuickPlay = { kind: "world"; folder: string } | { kind: "server"; ip: string };

export type PackSource =
  | { kind: "none" }
  | { kind: "modrinth"; project_id: string; version_id: string }
  | { kind: "curseforge"; project_id: string; file_id: string }
  | { kind: "packwiz"; url: string; unsup?: boolean };

export interface Instance {
  id: string;
  name: string;
  featured?: boolean;
  pinned?: boolean;
  pack?: PackSource;
  icon?: string | null;
  banner?: string | null;
  logo?: string | null;
  unsup_flavors?: string[] | null;
  account_override?: string | null;
  modpack_locked?: boolean;
  auto_join?: QuickPlay | null;
  [field: string]: unknown;
}

export interface LauncherSettings {
  theme?: string;
  accent_color?: string | null;
  reduce_motion?: boolean;
  high_contrast?: boolean;
  locale?: string;
  pseudo_localize?: boolean;
  show_featured?: boolean;
  selected_instance?: string | null;
  last_version?: string | null;
  auto_update?: boolean;
  advanced_mode?: boolean;
  global_files_enabled?: boolean;
  [field: string]: unknown;
}

export interface Account {
  id: string;
  username?: string;
  kind?: string;
  [field: string]: unknown;
}

export interface AccountStore {
  accounts: Account[];
  selected: string | null;
  [field: string]: unknown;
}

export interface InstanceProgress {
  instance_id: string;
  stage: string;
  message: string;
  current: number;
  total: number;
}

export interface FeaturedPack {
  id: string;
  server?: { name?: string; ip?: string } | null;
  [field: string]: unknown;
}

export interface ModpackStatus {
  installed_version?: string | null;
  [field: string]: unknown;
}

export interface SchematicsStatus {
  enabled: boolean;
  [field: string]: unknown;
}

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
