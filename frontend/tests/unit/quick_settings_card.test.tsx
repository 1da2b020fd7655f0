import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ToastStack } from "../../src/components/toasts";
import { setTransport } from "../../src/ipc/channel";
import { QuickSettingsCard } from "../../src/views/quick_settings";
import { installShellDouble } from "./shell_double";
import { click, commitText, mount, typeText, unmountAll } from "./widgets_render";
import { instanceOf, settingsOf } from "./records";

const pack = instanceOf({ id: "a", name: "A", pack: { kind: "modrinth", project_id: "p", version_id: "v" } });
const settings = settingsOf({ default_max_memory_mb: 4096, default_min_memory_mb: 1024 });
const toasts = () => [...document.querySelectorAll(".toast-message")].map((node) => node.textContent);
const labels = (container: HTMLElement) => [...container.querySelectorAll(".quick-label")].map((node) => node.textContent);
const flush = () => act(async () => undefined);

afterEach(() => {
  unmountAll();
  setTransport(null);
});

describe("QuickSettingsCard", () => {
  it("shows the pinned settings in pin order", () => {
    const { container, rerender } = mount(
      <QuickSettingsCard instance={{ ...pack, pinned_settings: ["max_memory", "notes"] }} settings={settings} onSaveInstance={vi.fn()} />,
    );
    expect(labels(container)).toEqual(["Memory", "Notes"]);
    rerender(<QuickSettingsCard instance={{ ...pack, pinned_settings: ["notes", "max_memory"] }} settings={settings} onSaveInstance={vi.fn()} />);
    expect(labels(container)).toEqual(["Notes", "Memory"]);
  });

  it.each([
    ["only pins that no longer apply", { pinned_settings: ["branch"] }, settings],
    ["nothing pinned", {}, settings],
    ["settings not loaded", { pinned_settings: ["notes"] }, null],
  ])("falls back to the pin hint with %s", (_, fields, launcher) => {
    const { container } = mount(<QuickSettingsCard instance={{ ...pack, ...fields }} settings={launcher} onSaveInstance={vi.fn()} />);
    expect(container.querySelector(".quick-pin-hint")!.textContent).toBe("Pin settings here for one-click access. Click to choose.");
  });

  it("saves a memory maximum below the minimum as both", () => {
    const onSaveInstance = vi.fn();
    const instance = { ...pack, pinned_settings: ["max_memory"], min_memory_mb: 4096 };
    const { container } = mount(<QuickSettingsCard instance={instance} settings={settings} onSaveInstance={onSaveInstance} />);
    commitText(container.querySelector<HTMLInputElement>('input[aria-label="Maximum memory (-Xmx)"]')!, "2048");
    expect(onSaveInstance).toHaveBeenCalledWith({ ...instance, max_memory_mb: 2048, min_memory_mb: 2048 });
  });

  it("stores text only on leaving the field, saves nothing unchanged, and starts afresh for another instance", () => {
    const onSaveInstance = vi.fn();
    const instance = { ...pack, pinned_settings: ["tags"], tags: ["old"] };
    const { container, rerender } = mount(<QuickSettingsCard instance={instance} settings={settings} onSaveInstance={onSaveInstance} />);
    const field = () => container.querySelector<HTMLInputElement>(".quick-text")!;
    expect(field().value).toBe("old");
    commitText(field(), "old");
    expect(onSaveInstance).not.toHaveBeenCalled();
    typeText(field(), "half typed");
    expect(onSaveInstance).not.toHaveBeenCalled();
    rerender(<QuickSettingsCard instance={{ ...instance, id: "b", tags: ["other"] }} settings={settings} onSaveInstance={onSaveInstance} />);
    expect(field().value).toBe("other");
    commitText(field(), "New, fresh");
    expect(onSaveInstance).toHaveBeenCalledWith({ ...instance, id: "b", tags: ["new", "fresh"] });
  });

  it("reinstalls only on the second click, and shows a refusal as an error toast", async () => {
    const shell = installShellDouble({
      sync_modpack: () => {
        throw "command sync_modpack is not available in this build";
      },
      reinstall_modpack: () => null,
    });
    mount(<ToastStack />);
    const { container } = mount(<QuickSettingsCard instance={{ ...pack, pinned_settings: ["modpack_actions"] }} settings={settings} onSaveInstance={vi.fn()} />);
    const button = (text: string) => [...container.querySelectorAll("button")].find((node) => node.textContent === text)!;

    click(button("Reinstall"));
    await flush();
    expect(shell.commands()).toEqual([]);
    click(button("Sure?"));
    expect(button("Reinstall")).toBeDefined();
    await flush();
    expect(shell.argsOf("reinstall_modpack")).toEqual([{ instanceId: "a" }]);
    expect(toasts()).toContain("Reinstalling…");

    click(button("Update"));
    await flush();
    expect(toasts()).toContain("command sync_modpack is not available in this build");
    expect(toasts()).not.toContain("Checking for updates…");
  });

  it("pins and unpins from the picker, saving each click", () => {
    const onSaveInstance = vi.fn();
    const instance = { ...pack, pinned_settings: ["branch", "notes"] };
    const { container } = mount(<QuickSettingsCard instance={instance} settings={settings} onSaveInstance={onSaveInstance} />);
    click([...container.querySelectorAll("button")].find((node) => node.textContent === "Customize")!);
    const row = (id: string) => document.querySelector<HTMLElement>(`.quick-picker-row[data-setting="${id}"]`)!;
    expect(row("notes").getAttribute("aria-checked")).toBe("true");
    expect(row("branch")).toBeNull();
    click(row("java"));
    expect(onSaveInstance).toHaveBeenLastCalledWith({ ...instance, pinned_settings: ["branch", "notes", "java"] });
    click(row("notes"));
    expect(onSaveInstance).toHaveBeenLastCalledWith({ ...instance, pinned_settings: ["branch"] });
  });
});
