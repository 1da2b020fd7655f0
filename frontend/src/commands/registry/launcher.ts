// Launcher: updates, restart, about, the log viewer and upload, the command-line tool, the version.
import { buildSettings } from "../../build_settings";
import { ok, fail, type CommandDef } from "../types";

const app = (word: string, summary: string, keywords: string, run: CommandDef["run"], summaryVars?: Record<string, string>): CommandDef => ({
  path: ["app", word],
  group: "Launcher",
  summary,
  ...(summaryVars ? { summaryVars } : {}),
  keywords,
  args: [],
  run,
});

export const launcherCommands: CommandDef[] = [
  app("check-update", "Check for a launcher update", "version upgrade", async (_args, ctx) => {
    const update = await ctx.api.checkForUpdate();
    return ok(
      update.available
        ? ctx.t("commands.result.updateAvailable", { version: `v${update.version}`, command: "/app update" })
        : ctx.t("commands.result.upToDate", { version: `v${update.current_version ?? ""}` }),
    );
  }),
  app("update", "Download & install the latest update", "upgrade install", async (_args, ctx) => {
    const update = await ctx.api.checkForUpdate();
    if (!update.available) return ok(ctx.t("commands.result.alreadyUpToDate"));
    const version = `v${update.version}`;
    ctx.toast(ctx.t("commands.result.downloadingUpdate", { version }), "info");
    await ctx.api.installUpdate(null);
    return ok(ctx.t("commands.result.updateInstalled", { version }));
  }),
  app("restart", "Restart the launcher", "reload reboot", async (_args, ctx) => {
    await ctx.api.restartApp();
  }),
  app("about", "About Vexorane Launcher", "version credits info", (_args, ctx) => ctx.openModal("about")),
  app("view-log", "Open the log viewer", "console output crash logs", (_args, ctx) => ctx.openModal("log")),
  app("upload-log", `Upload the latest log to ${buildSettings.logPasteName}`, "share paste crash", async (_args, ctx) => {
    const instanceId = ctx.state().selectedId;
    if (!instanceId) return fail(ctx.t("commands.error.noInstance"));
    const { url } = await ctx.api.uploadLog(instanceId);
    try {
      await ctx.api.copyText(url);
    } catch {
      // The link is in the message as well.
    }
    return ok(ctx.t("commands.result.logUploaded", { url }));
  }, { service: buildSettings.logPasteName }),
  app("install-cli", "Install the `vexora` command-line tool", "cli terminal shell command path", async (_args, ctx) =>
    ok(ctx.t("commands.result.cliInstalled", { path: await ctx.api.installCli() })),
  ),
  // The product's name and its version: no words to translate.
  app("version", "Show the launcher version", "about build number release", async (_args, ctx) =>
    ok(`Vexorane Launcher ${await ctx.api.appVersion()}`),
  ),
];
