// Settings: set and get a launcher setting by its key, the theme (with its own accent) and the accent.
import { isThemeId, themeAccent, themeIds } from "../../theme";
import { fail, ok, type CommandDef } from "../types";
import { settingKeys } from "../value_rules";
import { positional } from "./args";

const keyNames = settingKeys.map((entry) => entry.key);
const keyArg = positional("key", "enum", "commands.args.settingKey", { enumValues: keyNames });

export const settingsCommands: CommandDef[] = [
  {
    path: ["settings", "set"],
    group: "Settings",
    summary: "Change a launcher setting",
    keywords: "config preference option",
    args: [keyArg, positional("value", "rest", "commands.args.newValue")],
    run(args, ctx) {
      const key = args.get("key") ?? "";
      const entry = settingKeys.find((candidate) => candidate.key === key);
      if (!entry) return fail(ctx.t("commands.error.unknownSettingKey", { keys: keyNames.slice(0, 8).join(", ") }));
      const typed = args.get("value") ?? "";
      const answer = entry.rule(typed);
      if ("error" in answer) return fail(ctx.t(answer.error.key, answer.error.vars));
      ctx.applySettings({ [entry.field]: answer.value });
      return ok(ctx.t("commands.result.settingSet", { key, value: typed }));
    },
  },
  {
    path: ["settings", "get"],
    group: "Settings",
    summary: "Read a launcher setting",
    keywords: "show value config",
    args: [keyArg],
    run(args, ctx) {
      const key = args.get("key") ?? "";
      const entry = settingKeys.find((candidate) => candidate.key === key);
      const settings = ctx.state().settings;
      if (!entry || !settings) return fail(ctx.t("commands.error.unknownKey", { key }));
      return ok(`${key} = ${JSON.stringify(settings[entry.field] ?? null)}`);
    },
  },
  {
    path: ["theme"],
    group: "Settings",
    summary: "Set the theme",
    keywords: "appearance dark light grey ocean mocha nord rose color mode",
    args: [positional("theme", "enum", "commands.args.theme", { enumValues: themeIds })],
    run(args, ctx) {
      const theme = args.get("theme") ?? "";
      if (!isThemeId(theme)) return fail(ctx.t("commands.error.unknownTheme", { themes: themeIds.join(", ") }));
      // A coloured theme brings its own accent; a neutral one resets the accent to the default.
      ctx.applySettings({ theme, accent_color: themeAccent(theme) });
      return ok(ctx.t("commands.result.themeSet", { theme }));
    },
  },
  {
    path: ["accent"],
    group: "Settings",
    summary: "Set the accent color (hex or 'default')",
    keywords: "color highlight tint",
    args: [positional("color", "string", "commands.args.accentColor")],
    run(args, ctx) {
      const typed = args.get("color") ?? "";
      if (typed.toLowerCase() === "default") {
        ctx.applySettings({ accent_color: null });
        return ok(ctx.t("commands.result.accentReset"));
      }
      const colour = typed.startsWith("#") ? typed : `#${typed}`;
      if (!/^#[0-9a-f]{6}$/i.test(colour)) return fail(ctx.t("commands.error.badAccent"));
      ctx.applySettings({ accent_color: colour });
      return ok(ctx.t("commands.result.accentSet", { color: colour }));
    },
  },
];
