// Records as the tests write them. What goes through the channel (what the shell double answers
// and emits) must be its record, since the channel checks it: recordOf, answerOf and payloadOf
// complete the keys a case gives to a whole record from the generated shapes
// (api/commands.generated.ts), with neutral values: empty texts and lists, false, zero, null
// where the record allows it, the first name of a choice; a key that may be missing stays
// missing, and a value given of the wrong kind stays as given. What a case hands straight to a
// function, a component or the store may hold only the keys it reads. The keys given are checked
// against the generated record types.
import { answerShapes, eventShapes, recordShapes, type Commands, type Events, type ExportConfig, type ExportSelection } from "../../src/api/commands.generated";
import type { Account, FeaturedPack, Instance, InstanceFolder, LauncherSettings, ModpackStatus, PackShare } from "../../src/api/types";
import type { FieldShapes, Shape, TaggedShape } from "../../src/ipc/record_check";

/** A value with any of its keys, at any depth, left out. */
export type Partly<T> = T extends readonly (infer E)[] ? Partly<E>[] : T extends object ? { [K in keyof T]?: Partly<T[K]> } : T;

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const named: { readonly [name: string]: { readonly fields: FieldShapes } | TaggedShape } = recordShapes;

function completedFields(fields: FieldShapes, value: Record<string, unknown>): Record<string, unknown> {
  const out: Record<string, unknown> = { ...value };
  for (const [key, shape] of Object.entries(fields)) {
    if (key.endsWith("?")) {
      const bare = key.slice(0, -1);
      if (out[bare] !== undefined) out[bare] = completed(shape, out[bare]);
    } else {
      out[key] = completed(shape, out[key]);
    }
  }
  return out;
}

function completedTagged(shape: TaggedShape, value: unknown): unknown {
  if (!isObject(value)) return value;
  const tag = value[shape.tag] ?? Object.keys(shape.cases)[0];
  const fields = typeof tag === "string" && Object.hasOwn(shape.cases, tag) ? shape.cases[tag] : undefined;
  return fields ? { [shape.tag]: tag, ...completedFields(fields, value) } : value;
}

/** `value` with every key its shape needs that it lacks filled with a neutral value, at any depth. */
export function completed(shape: Shape, value: unknown): unknown {
  if (typeof shape === "string") {
    switch (shape) {
      case "string":
        return value ?? "";
      case "number":
        return value ?? 0;
      case "boolean":
        return value ?? false;
      case "null":
        return value ?? null;
    }
    const definition = Object.hasOwn(named, shape) ? named[shape] : undefined;
    if (!definition) throw new Error(`no shape named ${shape}`);
    const given = value === undefined ? {} : value;
    if ("tag" in definition) return completedTagged(definition, given);
    return isObject(given) ? completedFields(definition.fields, given) : given;
  }
  if ("or_null" in shape) return value === undefined || value === null ? null : completed(shape.or_null, value);
  if ("array" in shape) return value === undefined ? [] : Array.isArray(value) ? value.map((entry) => completed(shape.array, entry)) : value;
  if ("map" in shape) {
    if (value === undefined) return {};
    return isObject(value) ? Object.fromEntries(Object.entries(value).map(([key, entry]) => [key, completed(shape.map, entry)])) : value;
  }
  if ("tuple" in shape) {
    const given: unknown = value === undefined ? [] : value;
    return Array.isArray(given) ? shape.tuple.map((entry, at) => completed(entry, given[at])) : given;
  }
  if ("tag" in shape) return completedTagged(shape, value === undefined ? {} : value);
  return value ?? shape.one_of[0];
}

/** A whole record of the named shape: the keys given, the rest neutral. */
export const recordOf = <T>(name: keyof typeof recordShapes, fields: Partly<NoInfer<T>>): T => completed(name, fields) as T;
/** A command's whole answer: what is given, completed to its record. */
export const answerOf = <C extends keyof Commands>(cmd: C, answer: Partly<Commands[C]["answer"]>): Commands[C]["answer"] =>
  completed(answerShapes[cmd], answer) as Commands[C]["answer"];
/** An event's whole payload: what is given, completed to its record. */
export const payloadOf = <E extends keyof Events>(event: E, payload: Partly<Events[E]>): Events[E] => completed(eventShapes[event], payload) as Events[E];

// Whole records of the kinds the tests answer most.
export const instanceRecord = (fields: Partly<Instance>): Instance => recordOf<Instance>("Instance", fields);
// The settings keys that the page reads as on, or as a value of their own, while they are
// missing keep that meaning here.
const settingsDefaults: Partly<LauncherSettings> = {
  default_max_memory_mb: 4096,
  default_min_memory_mb: 512,
  java_policy: "auto",
  launch_behavior: "keep",
  locale: "en",
  show_featured: true,
  show_playtime: true,
  download_concurrency: 16,
};
export const settingsRecord = (fields: Partly<LauncherSettings>): LauncherSettings =>
  recordOf<LauncherSettings>("LauncherSettings", { ...settingsDefaults, ...fields });

// Records handed straight to a function, a component or the store, never through the channel:
// only the keys a case reads; the required keys a case leaves out are never read.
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

// The payloads of the events that end work.
export const launchExitedOf = (fields: Partly<Events["launch://exited"]>) => payloadOf("launch://exited", fields);
export const modpackDoneOf = (fields: Partly<Events["modpack://done"]>) => payloadOf("modpack://done", fields);
export const packDoneOf = (fields: Partly<Events["pack://done"]>) => payloadOf("pack://done", fields);
