// The API module: the one place where the front end talks to the back end (nothing above it
// reaches `ipc/`). This file gathers the modules of `api/` into one: the command language
// receives it whole as one object, and a screen imports either from here or straight from the
// module of `api/` it needs (most do the latter: the generated types and commands, failure_text,
// shell, …).
export * from "./app";
export * from "./instances";
export * from "./accounts";
export * from "./versions";
export * from "./modpacks";
export * from "./content";
export * from "./worlds";
export * from "./global_files";
export * from "./export";
export * from "./sharing";
export * from "./schematics";
export * from "./events";
export * from "./shell";
export { formatBytes } from "./format_bytes";
export { getFaceTexture, setFaceTexture, subscribeFaceTextures } from "./face_textures";
export {
  avatarUrl,
  curseforgeUrl,
  modrinthUrl,
  sourceLabel,
  sourceUrl,
  VEXORA_DISCORD,
  VEXORA_GITHUB,
  VEXORA_KOFI,
  VEXORA_MODRINTH,
  VEXORA_WEBSITE,
} from "./links";
export type * from "./types";
