import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { PackwizShare } from "../../src/api/commands.generated";
import { AddInstanceDialog, type AddInstanceDialogProps } from "../../src/dialogs/add_instance/add_instance_dialog";
import { createInstallRoad } from "../../src/dialogs/add_instance/install_road";
import { setTransport } from "../../src/ipc/channel";
import { button, cleanup, click, render, settle, type } from "./frame_render";
import { eventually, testRoot } from "./root_fixture";
import { addInstanceProps } from "./add_instance_props";
import { installShellDouble, wholeAnswers, type Answer } from "./shell_double";
import type { InstanceFolder } from "../../src/api/types";
import { instanceRecord, recordOf } from "./records";

afterEach(() => {
  cleanup();
  setTransport(null);
  vi.useRealTimers();
});

const created = instanceRecord({ id: "new", name: "New" });

function open(answers: Record<string, Answer>, overrides: Partial<AddInstanceDialogProps> = {}) {
  const shell = installShellDouble(wholeAnswers({
    minecraft_versions: () => [
      { id: "25w02a", kind: "snapshot" },
      { id: "1.21.4", kind: "release" },
      { id: "1.21.3", kind: "release" },
    ],
    supported_loaders: () => ["vanilla", "fabric", "quilt", "forge", "neoforge"],
    loader_versions: () => [{ version: "0.16.9", stable: true }],
    ...answers,
  }));
  const props = addInstanceProps(overrides);
  render(<AddInstanceDialog {...props} />);
  return { shell, props };
}

const dialogText = () => document.querySelector('[role="dialog"]')?.textContent ?? "";

/** Waits, inside act, until the check passes (file reads take more than microtasks). */
async function until(check: () => void) {
  for (let round = 0; ; round++) {
    await act(async () => {
      await new Promise((done) => setTimeout(done, 0));
    });
    try {
      check();
      return;
    } catch (failure) {
      if (round > 200) throw failure;
    }
  }
}

function drop(...files: File[]) {
  const event = new Event("drop", { bubbles: true, cancelable: true });
  Object.defineProperty(event, "dataTransfer", { value: { files } });
  act(() => {
    document.querySelector(".add-instance")!.dispatchEvent(event);
  });
}

describe("the Custom tab", () => {
  it("preselects the newest release and creates the instance with it", async () => {
    const { shell, props } = open({ create_custom_instance: () => created });
    await settle();
    const create = button("Create instance");
    expect(create.disabled).toBe(false);
    click(create);
    await settle();
    expect(shell.argsOf("create_custom_instance")).toEqual([
      { name: "", minecraftVersion: "1.21.4", loader: "vanilla", loaderVersion: "stable" },
    ]);
    expect(props.onCreated).toHaveBeenCalledWith(created);
  });

  it("disables a loader without a build, and Create while the loader has none", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    open({
      minecraft_versions: () => [{ id: "1.2.5", kind: "release" }],
      supported_loaders: () => ["vanilla", "forge"],
      loader_versions: () => [],
    });
    await settle();
    act(() => vi.advanceTimersByTime(400));
    await settle();
    expect(button("Fabric").disabled).toBe(true);
    expect(button("Fabric").title).toBe("Not available for 1.2.5");
    click(button("Forge"));
    await settle();
    expect(dialogText()).toContain("Forge has no build for Minecraft 1.2.5.");
    expect(button("Create instance").disabled).toBe(true);
  });

  it("reports a failed create through the error callback", async () => {
    const { props } = open({
      create_custom_instance: () => {
        throw "unknown game version 9.9";
      },
    });
    await settle();
    click(button("Create instance"));
    await settle();
    expect(props.onError).toHaveBeenCalledWith("unknown game version 9.9");
  });
});

describe("the packwiz tab", () => {
  const input = () => document.querySelector<HTMLInputElement>('input[aria-label="pack.toml URL or GitHub repo"]')!;

  it("finds a repository's branches, preselects master, and adds a pack without flavor groups with no choices", async () => {
    const { shell, props } = open({
      list_packwiz_branches: () => [
        { name: "dev", pack_url: "https://raw.example/dev/pack.toml" },
        { name: "master", pack_url: "https://raw.example/master/pack.toml" },
      ],
      inspect_packwiz_flavors: () => [],
      create_packwiz_instance: () => created,
    });
    click(button("packwiz"));
    type(input(), " https://github.com/owner/pack ");
    expect(button("Add packwiz instance").disabled).toBe(true);
    click(button("Find branches"));
    await settle();
    expect(shell.argsOf("list_packwiz_branches")).toEqual([{ repo: "https://github.com/owner/pack" }]);
    expect(button("Branch").textContent).toContain("master");
    click(button("Add packwiz instance"));
    await settle();
    const [args] = shell.argsOf("create_packwiz_instance");
    expect(args).toMatchObject({
      name: "",
      url: "https://raw.example/master/pack.toml",
      optional: [],
      unsup: true,
      flavors: [],
      publicKey: null,
    });
    expect(shell.argsOf("inspect_packwiz_flavors")).toEqual([{ url: "https://raw.example/master/pack.toml" }]);
    expect(props.onCreated).toHaveBeenCalledWith(created);
    type(input(), "https://github.com/owner/other");
    expect(() => button("Branch")).toThrow();
    expect(button("Find branches").disabled).toBe(false);
  });

  it("reports a repository without pack branches", async () => {
    const { props } = open({ list_packwiz_branches: () => [] });
    click(button("packwiz"));
    type(input(), "https://github.com/owner/empty");
    click(button("Find branches"));
    await settle();
    expect(props.onError).toHaveBeenCalledWith("No branches with a pack.toml found in that repo.");
    expect(() => button("Branch")).toThrow();
  });
});

describe("dropped files", () => {
  it("detects the zip beside a txt and installs a pack file without optional content with no choices", async () => {
    const { shell, props } = open({
      preflight_modpack_file: () => ({ optional: [], blocked: [] }),
      write_temp_pack: () => "/tmp/drop/Cosy Pack.zip",
      detect_pack_file: () => ({ kind: "curseforge", source: "curseforge", unsup: false }),
    });
    drop(new File(["notes"], "readme.txt"), new File([new Uint8Array([80, 75])], "Cosy Pack.zip"));
    await until(() => expect(props.onInstallModpackFile).toHaveBeenCalled());
    expect(shell.argsOf("write_temp_pack")).toEqual([{ filename: "Cosy Pack.zip", bytes: [80, 75] }]);
    expect(shell.argsOf("detect_pack_file")).toEqual([{ path: "/tmp/drop/Cosy Pack.zip" }]);
    expect(props.onInstallModpackFile).toHaveBeenCalledWith("curseforge", "/tmp/drop/Cosy Pack.zip", "Cosy Pack", [], []);
    expect(shell.argsOf("preflight_modpack_file")).toEqual([{ filePath: "/tmp/drop/Cosy Pack.zip", source: "curseforge" }]);
  });

  it("reports a txt dropped alone", async () => {
    const { shell, props } = open({});
    await settle();
    drop(new File(["notes"], "readme.txt"));
    expect(props.onError).toHaveBeenCalledWith("Unsupported file - drop a .mrpack, CurseForge .zip, or packwiz .zip");
    expect(shell.commands()).not.toContain("write_temp_pack");
  });

  it("turns a packwiz archive dropped elsewhere into a packwiz instance", async () => {
    const { shell, props } = open(
      {
        detect_pack_file: () => ({ kind: "packwiz", source: null, unsup: true }),
        extract_packwiz_pack: () => "file:///tmp/x/pack.toml",
        inspect_packwiz_flavors: () => [],
        create_packwiz_instance: () => created,
      },
      { initialImportFile: "/home/me/pack.zip" },
    );
    await until(() => expect(props.onCreated).toHaveBeenCalledWith(created));
    expect(shell.commands()).not.toContain("write_temp_pack");
    expect(shell.argsOf("create_packwiz_instance")[0]).toMatchObject({ url: "file:///tmp/x/pack.toml", unsup: true, flavors: [], publicKey: null });
  });
});

describe("the shared pack offer", () => {
  const share: PackwizShare = {
    pack_url: "https://packs.example.org/cosy/pack.toml",
    name: null,
    description: null,
    unsup: true,
    shared_by: "ana",
    icon: null,
    banner: null,
    signing_key: "ed25519 AAAA",
    news_url: null,
    playercount_url: null,
    min_memory_mb: 2048,
    max_memory_mb: 4096,
    jvm_args: ["-Xss4M", "-XX:+UseG1GC"],
  };

  it("shows the title, chips and arguments in place of the tabs and installs with the branding", async () => {
    const { shell, props } = open({ inspect_packwiz_flavors: () => [], create_packwiz_instance: () => created }, { initialPackwiz: share });
    const text = dialogText();
    for (const shown of ["Shared pack", "packs.example.org", "Shared by ana", "unsup", "2048–4096 MB", "-Xss4M -XX:+UseG1GC"])
      expect(text).toContain(shown);
    expect(() => button("packwiz")).toThrow();
    click(button("Install"));
    await settle();
    expect(shell.argsOf("create_packwiz_instance")[0]).toMatchObject({
      name: "",
      url: share.pack_url,
      unsup: true,
      publicKey: "ed25519 AAAA",
      meta: { minMemoryMb: 2048, maxMemoryMb: 4096, jvmArgs: ["-Xss4M", "-XX:+UseG1GC"], sharedBy: "ana", icon: null },
    });
    expect(props.onCreated).toHaveBeenCalledWith(created);
  });
});

describe("the import tab", () => {
  it("imports the selected instances and hands on the last one created", async () => {
    const rows = ["one", "two", "three"].map((key) => ({ source: "prism", key, name: key, loader: "fabric", minecraft: "1.20.1", group: null, icon: null }));
    const { shell, props } = open(
      { scan_importable: () => rows, import_external: () => rows.map((row) => instanceRecord({ id: `i-${row.key}`, name: row.name })) },
      { importOnly: true },
    );
    await settle();
    expect(document.querySelector(".dialog-title")?.textContent).toBe("Import");
    expect(dialogText()).toContain("3 found · 0 selected");
    expect(button("Import selected").disabled).toBe(true);
    click(button("Select all"));
    click(button("Import 3 selected"));
    await settle();
    expect(shell.argsOf("import_external")).toEqual([{ keys: ["prism:one", "prism:two", "prism:three"] }]);
    expect(props.onCreated).toHaveBeenCalledWith(instanceRecord({ id: "i-three", name: "three" }));
  });
});

describe("the install road", () => {
  it("sets installing, and a failed start clears it into the banner", async () => {
    const root = testRoot({}, {}, { install_modpack_file: () => { throw "disk full"; } });
    const road = createInstallRoad(root.store, root.actions);
    road.installModpackFile("modrinth", "/p.mrpack", "P", [], []);
    expect(root.store.get().installing).toBe(true);
    await eventually(() => expect(root.store.get().error).toBe("disk full"));
    expect(root.store.get().installing).toBe(false);
    expect(root.shell.argsOf("install_modpack_file")).toEqual([{ filePath: "/p.mrpack", source: "modrinth", name: "P", optional: [], manualMods: [] }]);
  });

  it("closes on a created instance, reloads settings and list, and selects it on the play view", async () => {
    const folders = [recordOf<InstanceFolder>("InstanceFolder", { id: "f" })];
    const root = testRoot(
      { addInstanceOpen: true, importOnly: true, view: "instances" },
      {},
      { get_settings: () => ({ locale: "en", instance_folders: folders }), get_instances: () => [{ id: "new", name: "New" }] },
    );
    createInstallRoad(root.store, root.actions).created(created);
    expect(root.store.get()).toMatchObject({ addInstanceOpen: false, importOnly: false });
    await eventually(() => expect(root.store.get()).toMatchObject({ selectedId: "new", view: "play" }));
    expect(root.store.get().settings?.instance_folders).toEqual(folders);
  });
});
