import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ExportConfig } from "../../src/api/commands.generated";
import { ToastStack } from "../../src/components/toasts";
import { PackExportDialog } from "../../src/dialogs/pack_export/pack_export_dialog";
import { setTransport } from "../../src/ipc/channel";
import { installShellDouble, wholeAnswers, type ShellDouble } from "./shell_double";
import { click, mount, typeText, unmountAll } from "./widgets_render";
import { button as buttonNamed } from "./frame_render";
import { exportConfigOf } from "./records";

const tree = {
  mods: [
    { path: "mods/a.jar", name: "Alpha", filename: "a.jar", category: "mods", side: "both", source: "local", project_id: null, version_id: null, enabled: true },
  ],
  files: [{ rel_path: "options.txt", name: "options.txt", is_dir: false, size: 10, default_selected: true, children: [] }],
};

const saved = exportConfigOf({
  id: "cfg1",
  name: "Server pack",
  format: "packwiz",
  pack_name: "Saved pack",
  author: "Alex",
  version: "2.0.0",
  selection: { mods: ["mods/a.jar"], files: [] },
  unsup: true,
  sign: true,
});

let shell: ShellDouble;
let configs: ExportConfig[];

beforeEach(() => {
  configs = [saved];
  shell = installShellDouble(wholeAnswers({
    export_tree: () => tree,
    list_export_configs: () => configs,
    save_export_config: ({ config }) => ({ ...(config as object), id: "cfg1" }),
    delete_export_config: () => {
      configs = [];
      return null;
    },
    unsup_public_key: () => "KEY",
    export_modpack_selected: () => "/home/u/Downloads/pack.zip",
  }));
});

afterEach(() => {
  unmountAll();
  setTransport(null);
  vi.useRealTimers();
});

const settle = () =>
  act(async () => {
    for (let round = 0; round < 8; round++) await Promise.resolve();
  });

const field = (label: string) => document.querySelector<HTMLInputElement>(`input[aria-label="${label}"]`)!;
const text = () => document.body.textContent ?? "";

async function open(initialConfigId: string | null = null) {
  const onClose = vi.fn();
  mount(
    <>
      <ToastStack />
      <PackExportDialog instanceId="i1" mcVersion="1.20.1" loader="fabric" defaultName="My World" initialConfigId={initialConfigId} onClose={onClose} />
    </>,
  );
  await settle();
  return onClose;
}

describe("PackExportDialog", () => {
  it("opens the initial configuration once, and keeps later edits across a save and reload", async () => {
    await open("cfg1");
    expect(text()).toContain("Editing · Server pack");
    expect(field("Pack name").value).toBe("Saved pack");
    expect(text()).toContain("public_key=KEY");

    typeText(field("Pack name"), "Renamed pack");
    click(buttonNamed("Update config"));
    await settle();
    const [{ config }] = shell.argsOf("save_export_config") as { config: Record<string, unknown> }[];
    expect(config).toMatchObject({ id: "cfg1", name: "Server pack", pack_name: "Renamed pack", author: "Alex", unsup: true, sign: true });
    expect(text()).toContain("Config updated");
    // The reloaded list still holds the configuration: it is not opened a second time.
    expect(shell.commands().filter((cmd) => cmd === "list_export_configs")).toHaveLength(2);
    expect(field("Pack name").value).toBe("Renamed pack");
  });

  it("closes at once while clean, and asks before discarding a dirty setup", async () => {
    vi.useFakeTimers();
    const onClose = await open();
    click(buttonNamed("Next"));
    typeText(field("Version"), "3.0");
    click(buttonNamed("Close"));
    expect(text()).toContain("Cancel export?");
    // Escape closes the innermost layer only.
    act(() => {
      document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    });
    expect(text()).not.toContain("Cancel export?");
    expect(field("Version").value).toBe("3.0");
    click(buttonNamed("Back"));
    click(buttonNamed("Close"));
    click(buttonNamed("Keep editing"));
    expect(onClose).not.toHaveBeenCalled();

    // "New export" clears the flag.
    click(buttonNamed("New export"));
    click(buttonNamed("Close"));
    act(() => {
      vi.advanceTimersByTime(200);
    });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("a switch that would lose features asks first; Keep editing leaves everything", async () => {
    await open("cfg1");
    click(buttonNamed("1"));
    const modrinth = document.querySelector<HTMLButtonElement>('[data-format="modrinth"]')!;
    click(modrinth);
    expect(text()).toContain("Switch export type?");
    expect([...document.querySelectorAll(".pack-export-losses li")].map((item) => item.textContent)).toEqual([
      "Pack signing",
      "Author (Modrinth packs don't store one)",
    ]);
    click(buttonNamed("Keep editing"));
    expect(document.querySelector(".pack-export")!.getAttribute("data-format")).toBe("packwiz");
    expect(buttonNamed("Enable unsup flavors").getAttribute("aria-checked")).toBe("true");

    click(modrinth);
    click(buttonNamed("Switch & remove"));
    expect(document.querySelector(".pack-export")!.getAttribute("data-format")).toBe("modrinth");
    click(buttonNamed("Next"));
    expect(field("Author").disabled).toBe(true);
    expect(field("Author").value).toBe("");
  });

  it("deleting the open configuration keeps the setup as a new export", async () => {
    await open("cfg1");
    typeText(field("Pack name"), "Kept");
    click(document.querySelector<HTMLButtonElement>('[data-config="cfg1"] .pack-export-config-delete')!);
    expect(text()).toContain("“Server pack” will be removed.");
    const panels = document.querySelectorAll(".dialog-panel");
    click(panels[panels.length - 1].querySelector(".btn-danger")!);
    await settle();
    expect(shell.argsOf("delete_export_config")).toEqual([{ instanceId: "i1", configId: "cfg1" }]);
    expect(text()).toContain("No saved exports yet.");
    expect(document.querySelector(".pack-export-editing")!.textContent).toBe("New export");
    expect(field("Pack name").value).toBe("Kept");
    expect(buttonNamed("Save as config")).toBeTruthy();
  });

  it("Export through the step dots with a blank name reports it and goes to the details; a blank version is 1.0.0", async () => {
    await open();
    click(buttonNamed("2"));
    typeText(field("Pack name"), "  ");
    expect(buttonNamed("Next").disabled).toBe(true);
    expect(buttonNamed("Save as config").disabled).toBe(true);
    click(buttonNamed("3"));
    click(buttonNamed("Export"));
    expect(text()).toContain("Pack name is required");
    expect(field("Pack name")).not.toBeNull();
    expect(shell.commands()).not.toContain("export_modpack_selected");

    typeText(field("Pack name"), "Pack");
    typeText(field("Version"), "");
    click(buttonNamed("3"));
    await settle();
    click(buttonNamed("Export"));
    await settle();
    expect(shell.argsOf("export_modpack_selected")).toEqual([
      {
        instanceId: "i1",
        format: "packwiz",
        selection: { mods: ["mods/a.jar"], files: ["options.txt"], optional: {}, flavor_groups: [], flavor_assignments: {} },
        meta: { name: "Pack", author: "", version: "1.0.0", mc_version: "1.20.1", loader: "fabric", loader_version: null },
        unsup: false,
        sign: false,
        signFormat: "signify",
      },
    ]);
    expect(text()).toContain("Exported to /home/u/Downloads/pack.zip");
  });

  it("Save as config asks for a name filled with the pack name", async () => {
    configs = [];
    await open();
    click(buttonNamed("Save as config"));
    const name = document.querySelector<HTMLInputElement>(".dialog-body input:not([aria-label])")!;
    expect(name.value).toBe("My World");
    typeText(name, "");
    click(buttonNamed("Save config"));
    await settle();
    expect((shell.argsOf("save_export_config")[0].config as { name: string }).name).toBe("My World");
    expect(text()).toContain("Config saved");
    expect(text()).toContain("Editing · My World");
  });
});
