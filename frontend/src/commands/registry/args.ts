// The argument definitions that several commands share.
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

export const instanceArg = positional("instance", "instance", "instance name or id", { suggest: suggestInstances });
export const contentNameArg = positional("name", "string", "installed mod name", { suggest: suggestContent });
export const worldArg = positional("world", "world", "world name", { suggest: suggestWorlds });
export const serverArg = positional("server", "server", "server name", { suggest: suggestServers });
export const skinArg = positional("skin", "skin", "saved skin name", { suggest: suggestSkins });
export const capeArg = positional("cape", "string", "cape name or 'none'", { suggest: suggestCapes });
export const accountArg = positional("account", "account", "account username", { suggest: suggestAccounts });

/** "item" or "items" after a count. */
export const counted = (count: number, noun: string) => `${count} ${noun}${count === 1 ? "" : "s"}`;
