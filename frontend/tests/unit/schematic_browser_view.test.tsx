import { act } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { SchematicCard } from "../../src/api/commands.generated";
import type { SchematicsStatus } from "../../src/api/types";
import type { InstalledSchematic } from "../../src/views/schematics";
import { dismissToast, progressToast, toast } from "../../src/components/toasts";
import { setTransport } from "../../src/ipc/channel";
import { SchematicBrowser, type SchematicBrowserProps } from "../../src/views/schematics/browser";
import { installShellDouble, wholeAnswers, type Answer, type ShellDouble } from "./shell_double";
import { click, mount, typeText, unmountAll } from "./widgets_render";
import { instanceOf, partOf, recordOf } from "./records";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn(), progressToast: vi.fn(), dismissToast: vi.fn() }));

const instance = instanceOf({ id: "inst", name: "Sky", minecraft_version: "1.20.1", loader: "forge" });
const support = partOf<SchematicsStatus>({
  enabled: true,
  providers: [
    { id: "createmod", label: "CreateMod", enabled: true, detected: true, formats: ["nbt"], native_formats: ["nbt"], recommended_format: "nbt" },
    { id: "minecraft-schematics", label: "Minecraft Schematics", enabled: true, detected: true, formats: ["litematic"], native_formats: ["schematic"], recommended_format: null },
    { id: "abfielder", label: "Abfielder", enabled: false, detected: false, formats: ["schem"], native_formats: ["schem"], recommended_format: null },
  ],
});
const card = (name: string, title: string, change: Partial<SchematicCard> = {}): SchematicCard =>
  recordOf<SchematicCard>("SchematicCard", { provider: "createmod", name, title, formats: ["nbt"], ...change });
const mill = card("mill", "Water Mill", { downloads: 1500 });

let shell: ShellDouble;
function shellWith(extra: Record<string, Answer> = {}) {
  shell = installShellDouble(wholeAnswers({
    schematics_filters: () => ({ categories: [{ value: "farms", label: "Farms" }], mc_versions: [], create_versions: [], themes: [], sizes: [] }),
    schematics_home: () => ({ trending: [mill], latest: [], highest: [] }),
    schematics_search: () => ({ items: [card("tower", "Tower")], page: 1, has_next: true, total: 2 }),
    schematic_detail: () => ({ title: "Water Mill", materials: [] }),
    download_schematic: () => null,
    cancel_schematic_operation: () => null,
    get_settings: () => ({ manual_download_folders: [] }),
    default_download_dir: () => "/home/u/Downloads",
    scan_schematic_downloads: () => [],
    ...extra,
  }));
}

const flush = () => act(async () => undefined);
async function wait(ms: number) {
  await act(async () => void (await vi.advanceTimersByTimeAsync(ms)));
}
const escape = () => act(() => void document.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true })));
const byLabel = (name: string) => [...document.querySelectorAll<HTMLButtonElement>("button")].filter((node) => node.getAttribute("aria-label") === name);
const byText = (name: string) => [...document.querySelectorAll<HTMLButtonElement>("button")].find((node) => node.textContent?.trim() === name);

async function open(extra: Partial<SchematicBrowserProps> = {}) {
  const props: SchematicBrowserProps = { instance, support, onClose: vi.fn(), onImported: vi.fn(), onSaveSettings: vi.fn(), settings: null, installed: [], ...extra };
  mount(<SchematicBrowser {...props} />);
  await wait(250);
  await flush();
  return props;
}

beforeAll(() => import("../../src/components/markdown_render"));
beforeEach(() => {
  vi.useFakeTimers();
  vi.mocked(toast).mockClear();
  vi.mocked(progressToast).mockClear();
  vi.mocked(dismissToast).mockClear();
});
afterEach(() => {
  unmountAll();
  setTransport(null);
  vi.useRealTimers();
});

describe("schematic browser search", () => {
  it("offers only enabled providers, shows the home lists and asks page 2 by trending, then page 1 for a query", async () => {
    shellWith();
    await open();
    const tabs = [...document.querySelectorAll(".schematic-browser-head [role='radio'], .schematic-browser-head button")].map((node) => node.textContent);
    expect(tabs).toContain("CreateMod");
    expect(tabs).not.toContain("Abfielder");
    expect(document.body.textContent).toContain("Water Mill");
    expect(shell.argsOf("schematics_search")[0]).toMatchObject({ provider: "createmod", params: { page: 2, sort: "trending", query: "" } });

    typeText(document.querySelector<HTMLInputElement>('input[type="search"]')!, "tower");
    await wait(250);
    expect(shell.argsOf("schematics_search").at(-1)).toMatchObject({ params: { page: 1, sort: "best_match", query: "tower", category: "all" } });
    // Home lists give way to the results alone.
    expect(document.body.textContent).not.toContain("More Schematics");
  });
});

describe("schematic downloads", () => {
  it("downloads a single-format card at once under its own toasts, ignoring other operations' events", async () => {
    let finish: () => void = () => undefined;
    shellWith({ download_schematic: () => new Promise((resolve) => (finish = () => resolve(null))) });
    const props = await open();
    click(byLabel("Download")[0]);
    await flush();
    const args = shell.argsOf("download_schematic")[0];
    expect(args).toMatchObject({ instanceId: "inst", provider: "createmod", name: "mill", format: "nbt" });
    const operationId = args.operationId as string;
    expect(progressToast).toHaveBeenLastCalledWith(`${operationId}:download`, "Downloading mill", null, expect.any(Function));

    vi.mocked(progressToast).mockClear();
    act(() => shell.emit("schematic://progress", { operation_id: "someone-else", phase: "downloading", current: 1, total: 2 }));
    expect(progressToast).not.toHaveBeenCalled();
    act(() => shell.emit("schematic://progress", { operation_id: operationId, phase: "converting", current: 1, total: 4 }));
    expect(dismissToast).toHaveBeenCalledWith(`${operationId}:download`);
    expect(progressToast).toHaveBeenLastCalledWith(`${operationId}:convert`, "Converting mill", 25, expect.any(Function));

    finish();
    await flush();
    await flush();
    expect(toast).toHaveBeenCalledWith("Schematic added to the instance", "success");
    expect(props.onImported).toHaveBeenCalledTimes(1);
    expect(dismissToast).toHaveBeenCalledWith(`${operationId}:convert`);
  });

  it.each([
    ["a failure", "site is down", [["Could not download the schematic", "error"]]],
    ["a cancellation", "Download cancelled by user", []],
  ])("reports %s", async (_, failure, toasts) => {
    shellWith({
      download_schematic: () => {
        throw failure;
      },
    });
    const props = await open();
    click(byLabel("Download")[0]);
    await flush();
    await flush();
    expect(vi.mocked(toast).mock.calls).toEqual(toasts);
    expect(props.onImported).not.toHaveBeenCalled();
  });
});

describe("schematic browser Escape", () => {
  it("closes the watcher first, then the detail, then the dialog", async () => {
    shellWith({
      schematics_home: () => ({ trending: [card("77", "Keep", { provider: "", formats: ["schematic"] })], latest: [], highest: [] }),
    });
    const props = await open();
    click(byText("Minecraft Schematics")!);
    await wait(250);
    click(document.querySelector<HTMLElement>(".hit-row")!);
    await flush();
    expect(document.querySelector(".schematic-browser-title")?.textContent).toBe("Keep");

    click(byText("Continue on website")!);
    await flush();
    expect(document.body.textContent).toContain("Minecraft Schematics account required");
    expect(shell.commands()).not.toContain("download_schematic");

    escape();
    await wait(200);
    expect(document.querySelector(".schematic-watcher")).toBeNull();
    expect(document.querySelector(".schematic-browser-title")?.textContent).toBe("Keep");

    escape();
    await flush();
    expect(document.querySelector(".schematic-browser-title")?.textContent).toBe("Add Schematics");
    expect(props.onClose).not.toHaveBeenCalled();

    escape();
    await wait(200);
    expect(props.onClose).toHaveBeenCalledTimes(1);
  });

  it("leaves Escape alone while suspended", async () => {
    shellWith();
    const props = await open({ suspended: true });
    escape();
    await wait(200);
    expect(props.onClose).not.toHaveBeenCalled();
  });
});

describe("schematic browser on an installed schematic", () => {
  const row = partOf<InstalledSchematic>({ path: "/s/mill.schem", filename: "mill.schem", title: "Water Mill", source: "createmod", project_id: "mill", format: "schem", original_format: "nbt" });

  it("shows only its detail, with Uninstall and Convert, and back closes the dialog", async () => {
    shellWith();
    const props = await open({ initial: row, installed: [row] });
    expect(document.querySelector('input[type="search"]')).toBeNull();
    expect(shell.argsOf("schematic_detail")).toEqual([{ provider: "createmod", name: "mill" }]);
    expect(byText("Uninstall")).toBeDefined();
    expect(byText("Convert")?.disabled).toBe(false);
    expect(document.body.textContent).toContain("Converted from .nbt to .schem");
    escape();
    await wait(200);
    expect(props.onClose).toHaveBeenCalledTimes(1);
  });

  it("keeps Convert off for a format that cannot be converted", async () => {
    shellWith();
    await open({ initial: { ...row, format: "mcstructure", original_format: null } });
    expect(byText("Convert")?.disabled).toBe(true);
    expect(byText("Convert")?.title).toBe("Conversion from .mcstructure is not supported");
  });
});
