import { afterEach, describe, expect, it, vi } from "vitest";
import { setTransport } from "../../src/ipc/channel";
import { createCommandContext } from "../../src/store/command_context";
import { answered, eventually, instanceA, instanceB, testRoot } from "./root_fixture";
import { accountOf, instanceOf, settingsOf } from "./records";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn(), progressToast: vi.fn(), dismissToast: vi.fn() }));

afterEach(() => setTransport(null));

const signed = instanceOf({
  id: "s",
  name: "Signed",
  pack: { kind: "packwiz", url: "https://packs.example.test/pack.toml", unsup: true },
  unsup_flavors: null,
});

describe("play with the flavor check", () => {
  const launched = (root: ReturnType<typeof testRoot>) => root.shell.argsOf("launch");

  it("launches at once when the flavors were chosen before", async () => {
    const root = testRoot({ instances: [instanceA, { ...signed, unsup_flavors: ["x"] }] });
    root.actions.requestPlay("s", { kind: "server", ip: "play.example.test" });
    await answered();
    expect(root.shell.commands()).not.toContain("inspect_packwiz_flavors");
    expect(launched(root)).toEqual([{ instanceId: "s", quickPlay: { kind: "server", ip: "play.example.test" } }]);
    expect(root.store.get()).toMatchObject({ selectedId: "s", view: "play" });
    expect(root.store.get().workingIds.has("s")).toBe(true);
  });

  const flavorRoot = (groups: unknown) =>
    testRoot({ instances: [instanceA, signed], view: "instances" }, {}, {
      inspect_packwiz_flavors: () => groups,
      set_packwiz_flavors: ({ id, flavors }) => ({ ...signed, id, unsup_flavors: flavors }),
      launch: () => null,
    });

  it("stores an empty choice and launches when the pack has no groups", async () => {
    const root = flavorRoot([]);
    root.actions.requestPlay("s");
    expect(root.store.get().flavorPrompt).toMatchObject({ instanceId: "s", groups: "loading" });
    expect(root.store.get().view).toBe("play");
    await eventually(() => expect(launched(root)).toEqual([{ instanceId: "s", quickPlay: null }]));
    expect(root.shell.argsOf("set_packwiz_flavors")).toEqual([{ id: "s", flavors: [] }]);
    expect(root.store.get().instances.find((entry) => entry.id === "s")?.unsup_flavors).toEqual([]);
    expect(root.store.get().flavorPrompt).toBeNull();
  });

  it("waits for the choice when there are groups, then stores it and launches with the target", async () => {
    const root = flavorRoot([{ id: "map", name: "Map", choices: [{ id: "journey" }, { id: "xaero" }] }]);
    root.actions.requestPlay("s", { kind: "world", folder: "New World" });
    await eventually(() => expect(root.store.get().flavorPrompt?.groups).toHaveLength(1));
    await answered();
    expect(root.shell.commands()).not.toContain("set_packwiz_flavors");
    expect(launched(root)).toEqual([]);
    root.actions.confirmFlavors(["xaero"]);
    expect(root.store.get().flavorPrompt).toBeNull();
    await eventually(() => expect(launched(root)).toEqual([{ instanceId: "s", quickPlay: { kind: "world", folder: "New World" } }]));
    expect(root.shell.argsOf("set_packwiz_flavors")).toEqual([{ id: "s", flavors: ["xaero"] }]);
  });

  it("closes the check and reports a failure without launching", async () => {
    const root = testRoot({ instances: [signed], selectedId: "s" }, {}, {
      inspect_packwiz_flavors: () => {
        throw "pack.toml: 404";
      },
    });
    root.actions.requestPlay();
    await eventually(() => expect(root.store.get().error).toBe("pack.toml: 404"));
    expect(root.store.get().flavorPrompt).toBeNull();
    expect(root.shell.commands()).not.toContain("launch");
  });
});

describe("launch, stop and delete", () => {
  it("puts a refused launch in the banner and forgets the working instance", async () => {
    const root = testRoot({ error: "old" }, {}, {
      launch: () => {
        throw "Java 21 not found";
      },
    });
    root.actions.launchInstance("a");
    expect(root.store.get().error).toBeNull();
    await eventually(() => expect(root.store.get().error).toBe("Java 21 not found"));
    expect(root.store.get().workingIds.has("a")).toBe(false);
  });

  it.each([
    ["the selected instance when it runs", ["b", "a"], "a"],
    ["else the first running one", ["b", "c"], "b"],
    ["else the selected one", [], "a"],
  ])("stops %s", async (_case, running, target) => {
    const root = testRoot({ runningIds: new Set(running) }, {}, { stop: () => null });
    root.actions.stop();
    await answered();
    expect(root.shell.argsOf("stop")).toEqual([{ instanceId: target }]);
  });

  it("selects the default instance after deleting the selected one", async () => {
    const root = testRoot({}, {}, { get_instances: () => [instanceB] });
    root.actions.deleteInstance("a");
    await eventually(() => expect(root.store.get().selectedId).toBe("b"));
    expect(root.shell.argsOf("set_active_instance")).toEqual([{ instanceId: "b" }]);
  });
});

describe("settings changes", () => {
  it.each(["ignore", "banner"] as const)("shows the stored settings again after a refused save (%s)", async (mode) => {
    const root = testRoot({}, { theme: "vizad-dark" }, {
      save_settings: () => {
        throw "settings.json: permission denied (os error 13)";
      },
      get_settings: () => ({ locale: "en", theme: "vizad-dark" }),
    });
    root.actions.changeSettings({ theme: "vizad-light" }, mode);
    expect(root.store.get().settings?.theme).toBe("vizad-light");
    await eventually(() => expect(root.store.get().settings?.theme).toBe("vizad-dark"));
    expect(root.store.get().error).toBe(mode === "banner" ? "settings.json: permission denied (os error 13)" : null);
  });
});

describe("accounts", () => {
  const accounts = {
    accounts: [
      accountOf({ id: "alex", username: "Alex" }),
      accountOf({ id: "steve", username: "Steve" }),
    ],
    selected: "alex",
  };
  const overridden = { ...instanceA, account_override: "steve" };

  it("asks before choosing another account than the instance's override, and clears it on confirming", async () => {
    const root = testRoot({ instances: [overridden, instanceB], accounts }, {}, {
      select_account: ({ id }) => ({ ...accounts, selected: id }),
      update_instance: () => null,
    });
    root.actions.selectAccount("alex");
    expect(root.store.get().overrideConfirm).toEqual({ instance: overridden, accountId: "alex" });
    await answered();
    expect(root.shell.commands()).not.toContain("select_account");

    root.actions.confirmOverride();
    await eventually(() => expect(root.store.get().accounts.selected).toBe("alex"));
    expect(root.store.get().overrideConfirm).toBeNull();
    expect(root.shell.argsOf("update_instance")).toEqual([{ instance: { ...overridden, account_override: null } }]);
  });

  it("chooses the override's own account without asking", async () => {
    const root = testRoot({ instances: [overridden], accounts }, {}, {
      select_account: ({ id }) => ({ ...accounts, selected: id }),
    });
    root.actions.selectAccount("steve");
    expect(root.store.get().overrideConfirm).toBeNull();
    await eventually(() => expect(root.store.get().accounts.selected).toBe("steve"));
  });
});

describe("the command context", () => {
  it("reads the newest state and acts through the root", async () => {
    const root = testRoot({ settings: null }, {}, { save_settings: () => null });
    const context = createCommandContext(root.store, root.actions);
    // Nothing is saved before the settings are loaded.
    context.applySettings({ theme: "vizad-nord" });
    root.store.patch({ settings: settingsOf({ locale: "en", advanced_mode: true }) });
    expect(context.state()).toMatchObject({ selectedId: "a", instance: instanceA, featuredEnabled: true });
    context.applySettings({ theme: "vizad-nord" });
    expect(root.store.get().settings?.theme).toBe("vizad-nord");
    await answered();
    expect(root.shell.argsOf("save_settings")).toEqual([{ settings: { locale: "en", advanced_mode: true, theme: "vizad-nord" } }]);

    context.nav("instances");
    expect(root.store.get()).toMatchObject({ view: "play", allInstancesOpen: true });
    context.nav("worlds");
    expect(root.store.get().view).toBe("worlds");
    context.openModal("log");
    expect(root.store.get().logViewer).toEqual({ live: false });
    root.store.patch({ selectedId: null, logViewer: null });
    context.openModal("log");
    expect(root.store.get().logViewer).toBeNull();
  });
});
