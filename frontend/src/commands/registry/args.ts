// The argument definitions that several commands share. A description is a catalogue key.
import {
  suggestAccounts,
  suggestCapes,
  suggestContent,
  suggestInstances,
  suggestServers,
  suggestSkins,
  suggestWorlds,
} from "../suggest";
import type { ArgDef } from "../types";

export const positional = (name: string, type: ArgDef["type"], description: string, extra: Partial<ArgDef> = {}): ArgDef => ({
  name,
  type,
  required: true,
  flag: false,
  description,
  ...extra,
});

export const flag = (name: string, type: ArgDef["type"], description: string, extra: Partial<ArgDef> = {}): ArgDef => ({
  name,
  type,
  required: false,
  flag: true,
  description,
  ...extra,
});

export const instanceArg = positional("instance", "instance", "commands.args.instance", { suggest: suggestInstances });
export const contentNameArg = positional("name", "string", "commands.args.contentName", { suggest: suggestContent });
export const worldArg = positional("world", "world", "commands.args.world", { suggest: suggestWorlds });
export const serverArg = positional("server", "server", "commands.args.server", { suggest: suggestServers });
export const skinArg = positional("skin", "skin", "commands.args.skin", { suggest: suggestSkins });
export const capeArg = positional("cape", "string", "commands.args.cape", { suggest: suggestCapes });
export const accountArg = positional("account", "account", "commands.args.account", { suggest: suggestAccounts });
