import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Instance } from "../../src/api/types";
import { receiveReply, setTransport, type ShellRequest } from "../../src/ipc/channel";
import { InstanceSettingsScreen, type InstanceSettingsScreenProps } from "../../src/views/instance_settings/instance_settings_screen";
import { click, commitText, mount, typeText, unmountAll } from "./widgets_render";
import { exportConfigOf, instanceOf, settingsOf, shareOf } from "./records";
import { wholeAnswer } from "./shell_double";

// Commands in `held` wait for the test; the others answer from the table one microtask later.
let held: Set<string>;
let waiting: ShellRequest[];
let sent: ShellRequest[];
const table: Record<string, unknown> = {
  list_worlds: [],
  list_servers: [],
  java_info: { runtimes: [] },
  list_export_configs: [],
  schematics_status: {},
  minecraft_versions: [{ id: "1.21.1", kind: "release" }, { id: "1.20.1", kind: "release" }],
  loader_versions: [{ version: "47.3.0", stable: true }],
  supported_loaders: ["vanilla", "neoforge", "forge"],
};

const release = async (cmd: string, value: unknown) => {
  const index = waiting.findIndex((request) => request.cmd === cmd);
  const [request] = waiting.splice(index, 1);
  await act(async () => {
    receiveReply(request.id, true, wholeAnswer(cmd, value));
    await Promise.resolve();
  });
};

const flush = () => act(async () => {
  for (let i = 0; i < 5; i++) await Promise.resolve();
});

beforeEach(() => {
  held = new Set();
  waiting = [];
  sent = [];
  setTransport((request) => {
    sent.push(request);
    if (held.has(request.cmd)) waiting.push(request);
    else
      queueMicrotask(() =>
        request.cmd in table ? receiveReply(request.id, true, wholeAnswer(request.cmd, table[request.cmd])) : receiveReply(request.id, false, "not available"),
      );
  });
});

afterEach(() => {
  unmountAll();
  setTransport(null);
  vi.useRealTimers();
});

const base = instanceOf({
  id: "i1",
  name: "Survival",
  pack: { kind: "none" },
  minecraft_version: "1.20.1",
  loader: "neo_forge",
  loader_version: { channel: "exact", value: "47.1.0" },
  tags: ["pvp"],
  extra_jvm_args: [],
});

async function show(instance: Instance, extra: Partial<InstanceSettingsScreenProps> = {}) {
  const saves: Instance[] = [];
  const props: InstanceSettingsScreenProps = {
    instance,
    settings: settingsOf({ default_max_memory_mb: 6144, default_min_memory_mb: 1024 }),
    accounts: { accounts: [], selected: null },
    embedded: false,
    ensureSymlinkSupport: async () => true,
    onBack: () => undefined,
    onSaveInstance: (next) => saves.push(next),
    onDeleted: () => undefined,
    onError: () => undefined,
    onRefresh: () => undefined,
    ...extra,
  };
  const view = mount(<InstanceSettingsScreen {...props} />);
  // The sections' look-ups answer before the test looks.
  await flush();
  return { ...view, saves };
}

const buttonNamed = (root: ParentNode, text: string) =>
  [...root.querySelectorAll("button")].find((button) => button.textContent?.trim() === text);

const headings = (root: ParentNode) => [...root.querySelectorAll(".section-card-title")].map((title) => title.textContent);

function choose(container: HTMLElement, listLabel: string, option: string) {
  click(container.querySelector(`button[aria-label="${listLabel}"]`)!);
  click([...document.querySelectorAll('[role="option"]')].find((entry) => entry.textContent === option)!);
}

describe("InstanceSettingsScreen", () => {
  it("renames from the header only to a new, non-empty name", async () => {
    const { container, saves } = await show(base);
    const field = container.querySelector<HTMLInputElement>('input[title="Rename instance"]')!;
    commitText(field, "   ");
    expect(field.value).toBe("Survival");
    commitText(field, "Survival");
    expect(saves).toEqual([]);
    commitText(field, "  Hardcore ");
    expect(saves.map((save) => save.name)).toEqual(["Hardcore"]);
  });

  it("keeps a featured instance's name and leaves out its sharing, branding and danger zone", async () => {
    const { container } = await show({ ...base, featured: true });
    expect(container.querySelector('input[title="Rename instance"]')).toBeNull();
    expect(container.querySelector('[title="Featured pack names can\'t be changed"]')?.textContent).toBe("Survival");
    for (const title of ["Sharing", "Branding", "Danger zone"]) expect(headings(container)).not.toContain(title);
    expect(headings(container)).toContain("Server feeds");
  });

  it("stores a typed tag in lower case, once, and empties the field either way", async () => {
    const { container, saves } = await show(base);
    const field = container.querySelector<HTMLInputElement>('input[placeholder="Add tag…"]')!;
    for (const typed of ["PvP", "Modded"]) {
      typeText(field, typed);
      act(() => field.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true })));
      expect(field.value).toBe("");
    }
    expect(saves.map((save) => save.tags)).toEqual([["pvp", "modded"]]);
  });

  it("warns of a gone auto-join target only once both lists have come", async () => {
    held = new Set(["list_worlds", "list_servers"]);
    const { container } = await show({ ...base, auto_join: { kind: "server", ip: "old.example.com" } });
    const warning = "The chosen world or server no longer exists. Pick another.";
    await release("list_worlds", [{ folder: "w", name: "World" }]);
    expect(container.textContent).not.toContain(warning);
    await release("list_servers", [{ name: "", ip: "new.example.com" }]);
    expect(container.textContent).toContain(warning);
    click(container.querySelector('button[aria-label="Join on play"]')!);
    const options = [...document.querySelectorAll('[role="option"]')].map((entry) => entry.textContent);
    expect(options).toEqual(["Don't auto-join", "World: World", "Server: new.example.com"]);
  });

  it("turns the memory override on with the launcher defaults and saves a JVM preset's flags", async () => {
    const { container, saves } = await show(base);
    expect(container.textContent).toContain("Default is 6 GB max.");
    const row = [...container.querySelectorAll(".toggle-row")].find((entry) => entry.textContent?.includes("Override launcher default"))!;
    click(row.querySelector('[role="switch"]')!);
    expect(saves[0]).toMatchObject({ max_memory_mb: 6144, min_memory_mb: 1024 });
    choose(container, "Preset", "Balanced - smooth G1GC (recommended)");
    expect(saves[1].extra_jvm_args).toEqual([
      "-XX:+UseG1GC",
      "-XX:+ParallelRefProcEnabled",
      "-XX:MaxGCPauseMillis=200",
      "-XX:+UnlockExperimentalVMOptions",
      "-XX:+DisableExplicitGC",
    ]);
  });

  it("disables loaders without a build, resets the loader version on a switch, and applies in the record's spelling", async () => {
    vi.useFakeTimers();
    const { container, saves } = await show(base);
    expect(buttonNamed(container, "NeoForge")?.getAttribute("aria-pressed")).toBe("true");
    await flush();
    act(() => vi.advanceTimersByTime(400));
    await flush();
    const fabric = buttonNamed(container, "Fabric")!;
    expect(fabric.disabled).toBe(true);
    expect(fabric.title).toBe("Fabric has no build for Minecraft 1.20.1. Pick a different version or loader.");
    expect(buttonNamed(container, "Apply changes")?.disabled).toBe(true);

    click(buttonNamed(container, "Forge")!);
    await flush();
    expect(container.querySelector('button[aria-label="Loader version"]')?.textContent).toContain("Latest stable (recommended)");
    click(buttonNamed(container, "Apply changes")!);
    expect(saves).toHaveLength(1);
    expect(saves[0]).toMatchObject({ minecraft_version: "1.20.1", loader: "forge", loader_version: { channel: "stable" } });

    click(buttonNamed(container, "NeoForge")!);
    await flush();
    click(buttonNamed(container, "Apply changes")!);
    expect(saves[1]).toMatchObject({ loader: "neo_forge", loader_version: { channel: "stable" } });
    expect(sent.filter((request) => request.cmd === "loader_versions").map((request) => request.args.loader)).toContain("neoforge");
  });

  it("lists saved exports and asks before deleting only the one the share publishes", async () => {
    table.list_export_configs = [
      exportConfigOf({ id: "e1", name: "Friends", format: "packwiz", selection: { mods: ["a", "b"], files: ["c"] } }),
      exportConfigOf({ id: "e2", name: "Backup", format: "modrinth" }),
    ];
    table.delete_export_config = null;
    try {
      const { container } = await show({ ...base, share: shareOf({ config_id: "e1" }) });
      const rows = [...container.querySelectorAll(".settings-row")];
      expect(rows.map((row) => row.querySelector(".settings-row-label")?.textContent)).toEqual([
        "FriendsGitHubpackwiz · 3 files",
        "BackupModrinth · 0 files",
      ]);
      const deletes = () => sent.filter((request) => request.cmd === "delete_export_config").map((request) => request.args.configId);

      click(rows[1].querySelector('button[aria-label="Delete"]')!);
      await flush();
      expect(deletes()).toEqual(["e2"]);

      click(rows[0].querySelector('button[aria-label="Delete"]')!);
      expect(document.body.textContent).toContain("This setup is shared");
      expect(deletes()).toEqual(["e2"]);
      click(buttonNamed(document.body, "Delete")!);
      await flush();
      expect(deletes()).toEqual(["e2", "e1"]);
    } finally {
      table.list_export_configs = [];
      delete table.delete_export_config;
    }
  });
});
