import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Instance, PackSource } from "../../src/api/types";
import { toast } from "../../src/components/toasts";
import { setTransport } from "../../src/ipc/channel";
import { QuickSettingsCard } from "../../src/views/quick_settings";
import { applicableQuickSettings } from "../../src/views/quick_settings/quick_table";
import { installShellDouble, wholeAnswers, type Answer } from "./shell_double";
import { click, mount, unmountAll } from "./widgets_render";
import { instanceOf, instanceRecord, partOf, settingsOf, shareOf } from "./records";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn(), progressToast: vi.fn(), dismissToast: vi.fn(), ToastStack: () => null }));

const signed = instanceOf({
  id: "s",
  name: "Signed",
  pack: { kind: "packwiz", url: "https://packs.example.test/pack.toml", unsup: true },
  unsup_flavors: ["shaders_on"],
  pinned_settings: ["flavors"],
});
const groups = [
  { id: "shaders", name: "Shaders", choices: [{ id: "shaders_on" }, { id: "shaders_off", default: true }] },
  { id: "map", name: "Map", choices: [{ id: "journey" }, { id: "xaero", default: true }] },
];

const answered = () =>
  act(async () => {
    for (let round = 0; round < 10; round++) await Promise.resolve();
  });
const exit = () => act(() => vi.advanceTimersByTime(190));
const button = (text: string) => [...document.querySelectorAll("button")].find((node) => node.textContent === text)!;
const dialog = () => document.querySelector('[role="dialog"]');

function card(answers: Record<string, Answer>) {
  const shell = installShellDouble(wholeAnswers(answers));
  const onSaveInstance = vi.fn();
  mount(<QuickSettingsCard instance={signed} settings={settingsOf({})} onSaveInstance={onSaveInstance} />);
  return { shell, onSaveInstance };
}

beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] }));

afterEach(() => {
  unmountAll();
  setTransport(null);
  vi.useRealTimers();
  vi.mocked(toast).mockClear();
});

describe("the quick setting flavors", () => {
  it.each<[string, Partial<Instance>, boolean]>([
    ["an unsup packwiz pack", {}, true],
    ["a hosted pack", { share: shareOf({ config_id: "c" }) }, false],
    ["a packwiz pack without unsup", { pack: partOf<PackSource>({ kind: "packwiz", url: "u" }) }, false],
    ["a Modrinth pack", { pack: { kind: "modrinth", project_id: "p", version_id: "v" } }, false],
  ])("applies to %s: %s", (_case, fields, applies) => {
    const ids = applicableQuickSettings({ ...signed, ...fields }).map((setting) => setting.id);
    expect(ids.includes("flavors")).toBe(applies);
  });

  it("applies the choice from the preset, then stores, reloads, saves and syncs in that order", async () => {
    const updated = instanceRecord({ ...signed, unsup_flavors: ["shaders_on", "journey"] });
    const { shell, onSaveInstance } = card({
      inspect_packwiz_flavors: () => groups,
      set_packwiz_flavors: () => updated,
      get_instance: () => {
        expect(onSaveInstance).not.toHaveBeenCalled();
        return updated;
      },
      sync_modpack: () => {
        expect(onSaveInstance).toHaveBeenCalledWith(updated);
        return null;
      },
    });
    click(button("Change flavors"));
    expect(button("Change flavors").disabled).toBe(true);
    await answered();
    expect(dialog()!.textContent).toContain("Signed · 2 choices to make");
    click(document.querySelector('[role="radio"][aria-label="journey"]')!);
    click(button("Apply changes"));
    exit();
    await answered();
    expect(dialog()).toBeNull();
    expect(shell.commands()).toEqual(["inspect_packwiz_flavors", "set_packwiz_flavors", "get_instance", "sync_modpack"]);
    expect(shell.argsOf("set_packwiz_flavors")).toEqual([{ id: "s", flavors: ["shaders_on", "journey"] }]);
    expect(toast).toHaveBeenLastCalledWith("Flavors updated", "success");
    expect(button("Change flavors").disabled).toBe(false);
  });

  it("closes on back without applying", async () => {
    const { shell } = card({ inspect_packwiz_flavors: () => groups });
    click(button("Change flavors"));
    await answered();
    click(document.querySelector('button[title="Back"]')!);
    exit();
    await answered();
    expect(dialog()).toBeNull();
    expect(shell.commands()).toEqual(["inspect_packwiz_flavors"]);
  });

  it.each<[string, Answer, string, string]>([
    ["no groups", () => [], "This pack has no flavor groups.", "info"],
    ["a failed lookup", () => {
      throw "pack.toml: 404";
    }, "pack.toml: 404", "error"],
  ])("shows a toast and no dialog for %s", async (_case, inspect, text, kind) => {
    card({ inspect_packwiz_flavors: inspect });
    click(button("Change flavors"));
    await answered();
    expect(dialog()).toBeNull();
    expect(toast).toHaveBeenCalledWith(text, kind);
  });

  it("shows a failed store as an error toast and syncs nothing", async () => {
    const { shell, onSaveInstance } = card({
      inspect_packwiz_flavors: () => groups,
      set_packwiz_flavors: () => {
        throw "instance is locked";
      },
    });
    click(button("Change flavors"));
    await answered();
    click(button("Apply changes"));
    exit();
    await answered();
    expect(toast).toHaveBeenCalledWith("instance is locked", "error");
    expect(shell.commands()).not.toContain("sync_modpack");
    expect(onSaveInstance).not.toHaveBeenCalled();
  });
});
