import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { COMMANDS, completeCommandLine, onPinsChanged, pinnedMenuItems, readLastClicked, readPins, recordLastClicked, writePins } from "../../src/commands";
import { argDescription, englishWords } from "../../src/commands/command_words";
import { rankSuggestions } from "../../src/commands/complete";
import { fakeContext } from "./commands_fake_context";
import { accountOf, instanceOf } from "./records";

const instances = [
  instanceOf({ id: "survival", name: "Survival World" }),
  instanceOf({ id: "sky", name: "Sky Pack", featured: true }),
  instanceOf({ id: "create", name: "Create" }),
];

const ctx = (api = {}) => fakeContext({ instances, selectedId: "survival", api, featuredEnabled: true }).ctx;

describe("rankSuggestions", () => {
  const list = [{ value: "beta" }, { value: "alpha" }, { value: "alphabet" }, { value: '"Big One"', label: "Big One" }, { value: "gamma" }];
  it.each([
    ["", ["beta", "alpha", "alphabet", '"Big One"', "gamma"]],
    ["AL", ["alpha", "alphabet"]],
    ["bet", ["beta", "alphabet"]],
    ["big", ['"Big One"']],
    ["zz", []],
  ])("by %j", (partial, values) => {
    expect(rankSuggestions(list, partial).map((entry) => entry.value)).toEqual(values);
  });
});

describe("completion in path mode", () => {
  it("offers every first path word except the open: ones", async () => {
    const info = await completeCommandLine("/", ctx());
    const words = info.suggestions.map((entry) => entry.value);
    expect(info.kind).toBe("path");
    expect(words).toEqual(["go", "instance", "content", "modpack", "world", "server", "skin", "account", "settings", "theme", "accent", "app", "help"]);
    expect(info.suggestions.find((entry) => entry.value === "theme")?.hint).toBe("Set the theme");
    expect(info.suggestions.find((entry) => entry.value === "instance")?.hint).toBe("›");
  });

  it("after the word instance and a space offers its nine subcommands with their summaries", async () => {
    const info = await completeCommandLine("/instance ", ctx());
    expect(info.suggestions.map((entry) => entry.value)).toEqual(["list", "launch", "stop", "select", "create", "delete", "open", "info", "set"]);
    expect(info.suggestions[1].hint).toBe("Launch an instance (optionally into a world/server)");
    expect(info.signature).toBeNull();
    expect(info.activeArg).toBeNull();
  });

  it("ranks by the partial word, prefix matches first", async () => {
    const info = await completeCommandLine("  /Settings  se", ctx());
    expect(info.suggestions.map((entry) => entry.value)).toEqual(["set"]);
    expect((await completeCommandLine("app UP", ctx())).suggestions.map((entry) => entry.value)).toEqual([
      "update",
      "upload-log",
      "check-update",
    ]);
  });
});

describe("completion in argument mode", () => {
  it("suggests instances, quoted, with the first argument active", async () => {
    const info = await completeCommandLine("/instance launch ", ctx());
    expect(info.kind).toBe("arg");
    expect(info.signature).toEqual({
      path: ["instance", "launch"],
      summary: "Launch an instance (optionally into a world/server)",
      args: [{ label: "<instance>", required: true, active: true }],
    });
    expect(info.activeArg).toEqual({ name: "instance", description: "instance name or id", required: true, isFlag: false });
    expect(info.suggestions).toEqual([
      { value: '"Survival World"', label: "Survival World", hint: "survival" },
      { value: '"Sky Pack"', label: "Sky Pack", hint: "sky" },
      { value: "Create", label: "Create", hint: "create" },
    ]);
  });

  it("leaves featured instances out while featured packs are hidden", async () => {
    const hidden = fakeContext({ instances, featuredEnabled: false }).ctx;
    expect((await completeCommandLine("/instance info s", hidden)).suggestions.map((entry) => entry.label)).toEqual(["Survival World"]);
  });

  it("moves to the next argument and offers its enum values ranked", async () => {
    const info = await completeCommandLine("/instance set survival m", ctx());
    expect(info.signature?.args.map((arg) => arg.active)).toEqual([false, true, false]);
    expect(info.suggestions.map((entry) => entry.value)).toEqual(["max-memory", "min-memory", "name", "jvm-args"]);
  });

  it("keeps a rest argument active for later words and has no active argument after the last", async () => {
    expect((await completeCommandLine("/content search fabric api ", ctx())).activeArg?.name).toBe("query");
    const done = await completeCommandLine("/modpack export packwiz ", ctx());
    expect(done.activeArg).toBeNull();
    expect(done.suggestions).toEqual([]);
  });

  it("asks the back end for worlds of the selected instance and gives nothing when it fails", async () => {
    const listWorlds = vi.fn(async () => [{ name: "New World", folder: "nw" }, { name: "Old", folder: "old" }]);
    const info = await completeCommandLine("/world play new", ctx({ listWorlds }));
    expect(listWorlds).toHaveBeenCalledWith("survival");
    expect(info.suggestions).toEqual([{ value: '"New World"', label: "New World", hint: "nw" }]);
    const failing = await completeCommandLine("/world play ", ctx({ listWorlds: () => Promise.reject("invalid nbt") }));
    expect(failing.suggestions).toEqual([]);
  });

  it("offers cape 'none' first, then the profile's capes", async () => {
    const microsoft = fakeContext({
      accounts: { accounts: [accountOf({ id: "m", username: "Alex", kind: "microsoft" })], selected: "m" },
      api: { skinProfile: async () => ({ capes: [{ id: "c1", name: "Migrator" }] }) },
    }).ctx;
    expect((await completeCommandLine("/skin cape ", microsoft)).suggestions.map((entry) => entry.value)).toEqual(["none", "Migrator"]);
  });
});

describe("completion in flag mode", () => {
  it("offers the flags not given yet, with their descriptions", async () => {
    const info = await completeCommandLine("/instance launch Create --", ctx());
    expect(info.activeArg).toEqual({ name: "flag", description: "", required: false, isFlag: true });
    expect(info.signature?.args.every((arg) => !arg.active)).toBe(true);
    expect(info.suggestions).toEqual([
      { value: "--world", hint: "join a singleplayer world" },
      { value: "--server", hint: "join a server" },
    ]);
    const rest = await completeCommandLine("/instance launch Create --world New --s", ctx());
    expect(rest.suggestions.map((entry) => entry.value)).toEqual(["--server"]);
  });
});

describe("argument descriptions", () => {
  it("are catalogue texts, and an argument of fixed values without one is described by its values", async () => {
    for (const command of COMMANDS)
      for (const arg of command.args)
        if (arg.description) expect(argDescription(arg, englishWords), `${command.path.join(" ")} ${arg.name}`).not.toBe(arg.description);
    expect((await completeCommandLine("/content search sodium --", ctx())).suggestions).toEqual([
      { value: "--source", hint: "modrinth | curseforge" },
    ]);
    expect((await completeCommandLine("/modpack export ", ctx())).activeArg?.description).toBe("packwiz | modrinth | curseforge");
  });
});

describe("pins", () => {
  beforeEach(() => localStorage.clear());
  afterEach(() => vi.restoreAllMocks());

  it.each([
    [null, []],
    ["not json", []],
    ['{"a":1}', []],
    ['["/help", 3, "/theme vizad-nord"]', ["/help", "/theme vizad-nord"]],
  ])("reads %j as %j", (stored, pins) => {
    if (stored !== null) localStorage.setItem("lx.cmd.pins", stored);
    expect(readPins()).toEqual(pins);
  });

  it("announces a write, and a change from another window", () => {
    const seen: string[][] = [];
    const stop = onPinsChanged((pins) => seen.push(pins));
    writePins(["/app about"]);
    localStorage.setItem("lx.cmd.pins", '["/help"]');
    window.dispatchEvent(new StorageEvent("storage", { key: "lx.cmd.pins" }));
    window.dispatchEvent(new StorageEvent("storage", { key: "other" }));
    stop();
    writePins([]);
    expect(seen).toEqual([["/app about"], ["/help"]]);
  });

  it("drops a refused write without an event", () => {
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("quota");
    });
    const listener = vi.fn();
    const stop = onPinsChanged(listener);
    writePins(["/help"]);
    stop();
    expect(listener).not.toHaveBeenCalled();
  });

  it("menu items label exact pins by summary and keep the text of pins with arguments", () => {
    expect(
      pinnedMenuItems(["/APP ABOUT ", '/instance launch "Sky Pack"', "nonsense", "", "theme vizad-nord", "/instance launch"]),
    ).toEqual([
      { id: "/APP ABOUT ", label: "About Vexorane Launcher" },
      { id: '/instance launch "Sky Pack"', label: 'instance launch "Sky Pack"' },
      { id: "theme vizad-nord", label: "theme vizad-nord" },
      { id: "/instance launch", label: "Launch an instance (optionally into a world/server)" },
    ]);
  });
});

describe("recency", () => {
  beforeEach(() => localStorage.clear());
  it("records selections over what is stored and reads anything else as empty", () => {
    localStorage.setItem("lx-instance-last-clicked", "[1,2]");
    expect(readLastClicked()).toEqual({});
    recordLastClicked("a", 10);
    recordLastClicked("b", 20);
    recordLastClicked("a", 30);
    expect(readLastClicked()).toEqual({ a: 30, b: 20 });
  });
});
