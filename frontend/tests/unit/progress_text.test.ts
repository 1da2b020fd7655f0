import { describe, expect, it } from "vitest";
import { translate } from "../../src/i18n";
import { progressText } from "../../src/store/progress_text";

const inLanguage = (locale: string) => (key: string, vars?: Record<string, string | number>) => translate(key, { locale, vars });
const en = inLanguage("en");
const pt = inLanguage("pt");

describe("the back end's progress messages", () => {
  it.each([
    ["Downloading 0/62 files", "Downloading 0/62 files", "A transferir 0/62 ficheiros"],
    ["Downloading 0/1 files", "Downloading 0/1 file", "A transferir 0/1 ficheiro"],
    ["Downloading 3/1200 files", "Downloading 3/1,200 files", "A transferir 3/1200 ficheiros"],
    ["Downloading modpack", "Downloading modpack", "A transferir o modpack"],
    ["Downloading sodium-0.6.0.jar", "Downloading sodium-0.6.0.jar", "A transferir sodium-0.6.0.jar"],
    ["Loading 1.21.4", "Loading 1.21.4", "A carregar 1.21.4"],
    ["Preparing Java 21", "Preparing Java 21", "A preparar o Java 21"],
    ["Fetching loader 0.16.9 for 1.21.4", "Fetching loader 0.16.9 for 1.21.4", "A obter o loader 0.16.9 para 1.21.4"],
    ["Fetching pack.toml", "Fetching pack.toml", "A obter o pack.toml"],
    ["Fetching 1.21.4", "Fetching 1.21.4", "A obter 1.21.4"],
    ["Modpack unlocked — skipping auto-update", "Modpack unlocked — skipping auto-update", "Modpack desbloqueado — a atualização automática é ignorada"],
    ["Cobblemon Academy — 3/40 files", "Cobblemon Academy — 3/40 files", "Cobblemon Academy — 3/40 ficheiros"],
    ["Modpack ready — 1 file(s) could not be downloaded", "Modpack ready — 1 file could not be downloaded", "Modpack pronto — não foi possível transferir 1 ficheiro"],
    ["Modpack ready", "Modpack ready", "Modpack pronto"],
    ["Reading 12 mods", "Reading 12 mods", "A ler 12 mods"],
    ["Minecraft is running", "Minecraft is running", "O Minecraft está em execução"],
    // A pack file's path and a step of no known form stay as they are.
    ["mods/sodium-0.6.0.jar", "mods/sodium-0.6.0.jar", "mods/sodium-0.6.0.jar"],
    ["Warming up", "Warming up", "Warming up"],
  ])("%s", (message, english, portuguese) => {
    expect(progressText(message, en)).toBe(english);
    expect(progressText(message, pt)).toBe(portuguese);
  });

  it("turns every message the back end sends into a text of the catalogue", () => {
    const sent = [
      "Resolving libraries", "Resolving assets", "Extracted native binaries", "Fetching NeoForge installer 21.1.1",
      "Fetching loader libraries", "Fetching index.toml", "Installing mod loader", "Installing base game",
      "Running processor installertools", "Mod loader installed", "Checking for modpack updates",
      "Repairing global file links", "Resolving loader version", "Starting Minecraft", "Extracting overrides",
      "Removing files that left the pack", "Verifying signature", "Removing old files", "Modpack up to date",
    ];
    for (const message of sent) {
      const shown = progressText(message, pt);
      expect(shown, message).not.toBe(message);
      expect(shown, message).not.toMatch(/^progress\./);
    }
  });
});
