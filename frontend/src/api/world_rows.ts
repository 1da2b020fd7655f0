// The rows the world commands answer, written by hand in the back end.

/** One row of `list_worlds`. */
export interface WorldRow {
  /** The folder under `saves`: the world's identity. */
  folder: string;
  name: string;
  icon?: boolean;
  /** Milliseconds since 1970; 0 or absent when never played. */
  last_played?: number | null;
  /** 0 survival, 1 creative, 2 adventure, 3 spectator; negative when unknown. */
  game_mode?: number;
  hardcore?: boolean;
  /** 0 peaceful, 1 easy, 2 normal, 3 hard; negative when unknown. */
  difficulty?: number;
  version_name?: string | null;
  size_bytes?: number;
  datapack_count?: number;
  /** Decoded as a double: only trustworthy within 53 bits. */
  seed?: number | null;
  /** The seed's exact decimal text; null when `seed` is. */
  seed_text?: string | null;
  starred?: boolean;
}

/** One row of `list_datapacks`; the platform fields only for datapacks installed from one. */
export interface DatapackRow {
  filename: string;
  name: string;
  enabled: boolean;
  is_dir?: boolean;
  size_bytes?: number;
  source?: string | null;
  project_id?: string | null;
  version_id?: string | null;
  title?: string | null;
  description?: string | null;
  icon_url?: string | null;
}

/** One row of `list_world_backups`. */
export interface WorldBackupRow {
  filename: string;
  size_bytes?: number;
  /** Milliseconds since 1970. */
  modified?: number;
}
