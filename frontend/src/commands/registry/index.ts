// The registry: every command in the order the palette lists them.
import type { CommandDef } from "../types";
import { accountCommands } from "./account";
import { contentCommands } from "./content";
import { helpCommands } from "./help";
import { instanceCommands } from "./instance";
import { launcherCommands } from "./launcher";
import { modpackCommands } from "./modpack";
import { navigateCommands } from "./navigate";
import { serverCommands } from "./server";
import { settingsCommands } from "./settings";
import { skinCommands } from "./skin";
import { worldCommands } from "./world";

export const COMMANDS: readonly CommandDef[] = [
  ...navigateCommands,
  ...instanceCommands,
  ...contentCommands,
  ...modpackCommands,
  ...worldCommands,
  ...serverCommands,
  ...skinCommands,
  ...accountCommands,
  ...settingsCommands,
  ...launcherCommands,
  ...helpCommands,
];
