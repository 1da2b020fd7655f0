// Values the pack export dialog's tests share.
import type { ExportTree } from "../../src/components/pack_contents";

/** An instance's tree of two mods, one from CurseForge and one of the player's own. */
export const tree = {
  mods: [
    { path: "mods/a.jar", name: "A", filename: "a.jar", category: "mods", side: "both", source: "curseforge", project_id: null, version_id: null, enabled: true },
    { path: "mods/b.jar", name: "B", filename: "b.jar", category: "mods", side: "both", source: "local", project_id: null, version_id: null, enabled: true },
  ],
  files: [],
} as unknown as ExportTree;
