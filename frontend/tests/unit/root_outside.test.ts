import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { writePins } from "../../src/commands";
import { setTransport } from "../../src/ipc/channel";
import { createCommandContext } from "../../src/store/command_context";
import { followOutsideRequests } from "../../src/root/outside";
import type { Answer } from "./shell_double";
import { answered, eventually, testRoot } from "./root_fixture";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn(), progressToast: vi.fn(), dismissToast: vi.fn() }));

// The command-line subscription completes only when a test opens this gate.
const gate = vi.hoisted(() => ({ cli: Promise.resolve() }));
vi.mock("../../src/api/events", async (importOriginal) => {
  const original = await importOriginal<typeof import("../../src/api/events")>();
  return {
    ...original,
    onCliCommand: (handler: (line: string) => void) => gate.cli.then(() => original.onCliCommand(handler)),
  };
});

function outside(answers: Record<string, Answer>) {
  const root = testRoot({}, { default_max_memory_mb: 4096 }, {
    save_settings: () => null,
    set_menu_commands: () => null,
    cli_ready: () => ({ open: null, command: null }),
    resolve_packwiz_share: ({ input }) => ({ url: `${input}/pack.toml` }),
    ...answers,
  });
  const stop = followOutsideRequests(root.store, root.actions, createCommandContext(root.store, root.actions));
  const savedMemory = () => root.shell.argsOf("save_settings").map((args) => (args.settings as Record<string, unknown>).default_max_memory_mb);
  return { ...root, stop, savedMemory };
}

beforeEach(() => localStorage.clear());
afterEach(() => setTransport(null));

describe("requests from outside", () => {
  it("waits for both listeners before asking for the first start's request", async () => {
    let open = () => undefined as void;
    gate.cli = new Promise<void>((done) => (open = done));
    const root = outside({});
    await answered();
    expect(root.shell.commands()).not.toContain("cli_ready");
    open();
    await eventually(() => expect(root.shell.commands()).toContain("cli_ready"));
    gate.cli = Promise.resolve();
    root.stop();
  });

  it("asks for the first start's request once, with both listeners already in place", async () => {
    const root = outside({
      cli_ready: () => {
        // Whatever a later start forwards while the answer is under way is received too.
        root.shell.emit("cli://command", "settings set max-memory 5120");
        root.shell.emit("packwiz://open", "vexora://share/early");
        return { open: "vexora://share/first", command: "settings set max-memory 6144" };
      },
    });
    await eventually(() => expect(root.savedMemory()).toEqual([5120, 6144]));
    expect(root.shell.commands().filter((cmd) => cmd === "cli_ready")).toHaveLength(1);
    expect(root.shell.argsOf("resolve_packwiz_share").map((args) => args.input)).toEqual([
      "vexora://share/early",
      "vexora://share/first",
    ]);
    // Every line is run with the window brought forward first.
    expect(root.shell.commands().filter((cmd) => cmd === "plugin:window|set_focus").length).toBeGreaterThanOrEqual(2);
    expect(root.store.get()).toMatchObject({ addInstanceOpen: true, initialPackwiz: { url: "vexora://share/first/pack.toml" } });
    root.stop();
  });

  it("shows a share that cannot be resolved in the banner, and stops listening when ended", async () => {
    const root = outside({
      resolve_packwiz_share: () => {
        throw "not a share link";
      },
    });
    root.shell.emit("packwiz://open", "https://example.test/nothing");
    await eventually(() => expect(root.store.get().error).toBe("not a share link"));
    expect(root.store.get().addInstanceOpen).toBe(false);
    root.stop();
    root.shell.emit("cli://command", "settings set max-memory 5120");
    await answered();
    expect(root.savedMemory()).toEqual([]);
  });

  it("offers the pinned lines as menu items at once and whenever the pins change", async () => {
    localStorage.setItem("lx.cmd.pins", JSON.stringify(["/theme", "/nothing such"]));
    const root = outside({});
    const items = () => root.shell.argsOf("set_menu_commands").map((args) => args.items);
    expect(items()).toHaveLength(1);
    // A pin that names no command is left out.
    expect(items()[0]).toEqual([{ id: "/theme", label: "Set the theme" }]);

    writePins(["/theme", "/theme vizad-nord"]);
    expect(items()).toHaveLength(2);
    expect(items()[1]).toEqual([
      { id: "/theme", label: "Set the theme" },
      { id: "/theme vizad-nord", label: "theme vizad-nord" },
    ]);
    // A change made by another page of the same storage.
    window.dispatchEvent(new StorageEvent("storage", { key: "lx.cmd.pins" }));
    expect(items()).toHaveLength(3);

    root.stop();
    writePins([]);
    expect(items()).toHaveLength(3);
  });
});
