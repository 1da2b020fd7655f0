import { act, useSyncExternalStore } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Instance } from "../../src/api/types";
import { setTransport } from "../../src/ipc/channel";
import { createCommandContext } from "../../src/store/command_context";
import { RootDialogs } from "../../src/root/root_dialogs";
import { instanceA, testRoot, type TestRoot } from "./root_fixture";
import { click, mount, unmountAll } from "./widgets_render";
import { instanceOf } from "./records";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn(), progressToast: vi.fn(), dismissToast: vi.fn() }));

const signed = instanceOf({
  id: "s",
  name: "Signed",
  pack: { kind: "packwiz", url: "https://packs.example.test/pack.toml", unsup: true },
  unsup_flavors: null,
});

const groups = [
  { id: "shaders", name: "Shaders", choices: [{ id: "shaders_on" }, { id: "shaders_off", default: true }] },
  { id: "map", name: "Map", choices: [{ id: "journey" }, { id: "xaero" }] },
];

function Dialogs({ root }: { root: TestRoot }) {
  const state = useSyncExternalStore(root.store.subscribe, root.store.get);
  return <RootDialogs state={state} store={root.store} actions={root.actions} context={createCommandContext(root.store, root.actions)} />;
}

/** Lets the shell double's answers and the updates they cause arrive. */
const answered = () => act(async () => {
  for (let round = 0; round < 10; round++) await Promise.resolve();
});
const exit = () => act(() => vi.advanceTimersByTime(190));
const dialog = () => document.querySelector('[role="dialog"]');
const button = (text: string) => [...document.querySelectorAll("button")].find((node) => node.textContent === text);

async function opened(inspect: () => unknown = () => groups, instance: Instance = signed) {
  const root = testRoot({ instances: [instanceA, instance] }, {}, {
    inspect_packwiz_flavors: inspect,
    set_packwiz_flavors: ({ id, flavors }) => ({ ...instance, id, unsup_flavors: flavors }),
    launch: () => null,
  });
  mount(<Dialogs root={root} />);
  act(() => root.actions.requestPlay("s", { kind: "server", ip: "play.example.test" }));
  return root;
}

beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] }));

afterEach(() => {
  unmountAll();
  setTransport(null);
  vi.useRealTimers();
});

describe("the flavor dialog of a first play", () => {
  it("checks first, then offers the groups under the instance's name with Install & play, and launches the choice", async () => {
    const root = await opened();
    expect(dialog()!.textContent).toContain("Checking for optional content…");
    await answered();
    expect(dialog()!.textContent).toContain("Signed · 2 choices to make");
    expect(root.shell.commands()).not.toContain("set_packwiz_flavors");
    click(document.querySelector('[role="radio"][aria-label="xaero"]')!);
    click(button("Install & play")!);
    // The exit animation runs first; nothing is stored or launched before it ends.
    expect(root.shell.commands()).not.toContain("set_packwiz_flavors");
    exit();
    await answered();
    expect(dialog()).toBeNull();
    expect(root.shell.argsOf("set_packwiz_flavors")).toEqual([{ id: "s", flavors: ["shaders_off", "xaero"] }]);
    expect(root.shell.argsOf("launch")).toEqual([{ instanceId: "s", quickPlay: { kind: "server", ip: "play.example.test" } }]);
  });

  it("names an unnamed instance Modpack", async () => {
    await opened(() => groups, { ...signed, name: "" });
    await answered();
    expect(dialog()!.textContent).toContain("Modpack · 2 choices to make");
  });

  it.each<[string, () => void]>([
    ["back", () => click(document.querySelector('button[title="Back"]')!)],
    ["a mouse-down on the backdrop", () => act(() => {
      document.querySelector(".dialog-backdrop")!.dispatchEvent(new MouseEvent("mousedown", { bubbles: true }));
    })],
    ["Escape", () => act(() => {
      document.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape" }));
    })],
  ])("closes on %s without storing or launching", async (_case, close) => {
    const root = await opened();
    await answered();
    close();
    exit();
    await answered();
    expect(dialog()).toBeNull();
    expect(root.store.get().flavorPrompt).toBeNull();
    expect(root.shell.commands()).not.toContain("set_packwiz_flavors");
    expect(root.shell.commands()).not.toContain("launch");
  });

  it("drops the lookup's answer when the check was dismissed", async () => {
    const root = await opened(() => []);
    act(() => {
      document.querySelector(".dialog-backdrop")!.dispatchEvent(new MouseEvent("mousedown", { bubbles: true }));
    });
    expect(dialog()).toBeNull();
    await answered();
    expect(root.shell.commands()).not.toContain("set_packwiz_flavors");
    expect(root.shell.commands()).not.toContain("launch");
  });
});
