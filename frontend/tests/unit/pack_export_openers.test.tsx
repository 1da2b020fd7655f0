import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { RootPackExport, exportLoaderId } from "../../src/dialogs/pack_export/root_pack_export";
import { setTransport } from "../../src/ipc/channel";
import { createRootActions } from "../../src/store/actions";
import { createRootStore, initialRootState } from "../../src/store/state";
import { ExportSection } from "../../src/views/instance_settings/export_section";
import { installShellDouble, wholeAnswers, type ShellDouble } from "./shell_double";
import { click, mount, unmountAll } from "./widgets_render";
import { exportConfigOf, instanceOf } from "./records";

let shell: ShellDouble;
beforeEach(() => {
  shell = installShellDouble(wholeAnswers({
    list_export_configs: () => [
      exportConfigOf({ id: "plain", name: "Plain", format: "modrinth", selection: { mods: ["a"], files: ["b", "c"] } }),
      exportConfigOf({ id: "shared", name: "Shared", format: "packwiz" }),
    ],
    export_tree: () => ({ mods: [], files: [] }),
  }));
});
afterEach(() => {
  unmountAll();
  setTransport(null);
});

const settle = () =>
  act(async () => {
    for (let round = 0; round < 6; round++) await Promise.resolve();
  });

describe("export openers", () => {
  it("the saved-export rows open the dialog on their configuration, except the shared one; the list reloads on close", async () => {
    const onExport = vi.fn();
    const view = mount(<ExportSection instanceId="i1" sharedConfigId="shared" exportOpen={false} onExport={onExport} />);
    await settle();
    const rows = document.querySelectorAll<HTMLButtonElement>(".settings-row-press");
    expect(rows[0].textContent).toContain("Modrinth · 3 files");
    click(rows[0]);
    click(rows[1]);
    click([...document.querySelectorAll("button")].find((entry) => entry.textContent === "New export")!);
    expect(onExport.mock.calls).toEqual([["plain"], [null]]);

    view.rerender(<ExportSection instanceId="i1" sharedConfigId="shared" exportOpen onExport={onExport} />);
    view.rerender(<ExportSection instanceId="i1" sharedConfigId="shared" exportOpen={false} onExport={onExport} />);
    await settle();
    expect(shell.commands().filter((cmd) => cmd === "list_export_configs")).toHaveLength(2);
  });

  it("the root opens the dialog for a listed instance with its game version and loader, and closes it", async () => {
    const store = createRootStore({
      ...initialRootState,
      instances: [instanceOf({ id: "i1", name: "Pack One", minecraft_version: "1.21.1", loader: "neo_forge" })],
    });
    createRootActions(store).openPackExport("i1", "plain");
    expect(store.get().packExport).toEqual({ instanceId: "i1", configId: "plain" });
    mount(<RootPackExport state={store.get()} store={store} />);
    await settle();
    expect([...document.querySelectorAll(".pack-export-chips .chip")].map((chip) => chip.textContent)).toEqual(["1.21.1", "neoforge"]);
    expect(exportLoaderId("quilt")).toBe("quilt");
    expect(shell.argsOf("export_tree")).toEqual([{ instanceId: "i1" }]);

    vi.useFakeTimers();
    click(document.querySelector('[aria-label="Close"]')!);
    act(() => {
      vi.advanceTimersByTime(200);
    });
    vi.useRealTimers();
    expect(store.get().packExport).toBeNull();
  });
});
