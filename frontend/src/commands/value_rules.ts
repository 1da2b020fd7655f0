// The value rules of `settings set` and `instance set`: each turns the typed text into the stored
// value or an error as a catalogue text, which the command words in the page's language.
import type { Instance, LauncherSettings } from "../api/types";
import type { Vars } from "../i18n";

export type RuleAnswer<T> = { value: T } | { error: { key: string; vars?: Vars } };
type Rule<T = unknown> = (text: string) => RuleAnswer<T>;

const refuse = (name: string, vars?: Vars) => ({ error: { key: `commands.error.${name}`, vars } });

const truthy = ["1", "true", "yes", "on"];
const falsy = ["0", "false", "no", "off"];

const boolRule: Rule<boolean> = (text) => {
  const lower = text.trim().toLowerCase();
  if (truthy.includes(lower)) return { value: true };
  if (falsy.includes(lower)) return { value: false };
  return refuse("expectedOneOf", { values: "true/false" });
};

const intRule =
  (minimum: number): Rule<number> =>
  (text) => {
    const value = text.trim() === "" ? NaN : Number(text);
    if (!Number.isFinite(value)) return refuse("expectedNumber");
    const whole = Math.round(value);
    return whole < minimum ? refuse("atLeast", { minimum }) : { value: whole };
  };

// Enum values match with case: "Hide" is not "hide".
const enumRule =
  (values: readonly string[]): Rule<string> =>
  (text) =>
    values.includes(text) ? { value: text } : refuse("expectedOneOf", { values: values.join("|") });

/** Two whole numbers joined by "x" or "×", spaces around it allowed. */
export const resolutionRule: Rule<[number, number]> = (text) => {
  const match = /^\s*(\d+)\s*[x×]\s*(\d+)\s*$/i.exec(text);
  return match ? { value: [Number(match[1]), Number(match[2])] } : refuse("expectedResolution");
};

const stringRule: Rule<string> = (text) => ({ value: text });

const javaPolicies = ["auto", "system", "custom"];

export const settingKeys: readonly { key: string; field: keyof LauncherSettings & string; rule: Rule }[] = [
  { key: "launch-behavior", field: "launch_behavior", rule: enumRule(["keep", "hide", "quit"]) },
  { key: "java-policy", field: "java_policy", rule: enumRule(javaPolicies) },
  { key: "max-memory", field: "default_max_memory_mb", rule: intRule(512) },
  { key: "min-memory", field: "default_min_memory_mb", rule: intRule(256) },
  { key: "download-concurrency", field: "download_concurrency", rule: intRule(1) },
  { key: "resolution", field: "default_resolution", rule: resolutionRule },
  { key: "locale", field: "locale", rule: stringRule },
  { key: "discord-rpc", field: "discord_rpc", rule: boolRule },
  { key: "reduce-motion", field: "reduce_motion", rule: boolRule },
  { key: "high-contrast", field: "high_contrast", rule: boolRule },
  { key: "close-to-tray", field: "close_to_tray", rule: boolRule },
  { key: "show-featured", field: "show_featured", rule: boolRule },
  { key: "record-playtime", field: "record_playtime", rule: boolRule },
  { key: "show-playtime", field: "show_playtime", rule: boolRule },
  { key: "playtime-hours", field: "playtime_in_hours", rule: boolRule },
  { key: "console-on-launch", field: "console_on_launch", rule: boolRule },
  { key: "console-on-crash", field: "console_on_crash", rule: boolRule },
  { key: "console-on-quit", field: "console_on_quit", rule: boolRule },
  { key: "auto-update", field: "auto_update", rule: boolRule },
  { key: "dev-mode", field: "dev_mode", rule: boolRule },
];

// The instance store takes whole numbers of megabytes only: a fraction kept in the page's list
// would make every later save of that instance fail.
const megabytesRule: Rule<number> = (text) => {
  const value = text.trim() === "" ? NaN : Number(text);
  return Number.isInteger(value) && value > 0 ? { value } : refuse("expectedMegabytes");
};

const emptyAsNull: Rule<string | null> = (text) => ({ value: text === "" ? null : text });

export const instanceKeys: readonly { key: string; field: keyof Instance & string; rule: Rule }[] = [
  { key: "name", field: "name", rule: (text) => (text.trim() ? { value: text.trim() } : refuse("emptyName")) },
  { key: "max-memory", field: "max_memory_mb", rule: megabytesRule },
  { key: "min-memory", field: "min_memory_mb", rule: megabytesRule },
  { key: "java-path", field: "java_path", rule: emptyAsNull },
  { key: "java-policy", field: "java_policy", rule: enumRule(javaPolicies) },
  { key: "resolution", field: "resolution", rule: resolutionRule },
  { key: "jvm-args", field: "extra_jvm_args", rule: (text) => ({ value: text.split(/\s+/).filter(Boolean) }) },
  { key: "notes", field: "notes", rule: emptyAsNull },
];
