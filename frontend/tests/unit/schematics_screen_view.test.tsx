import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Instance } from "../../src/api/types";
import { ToastStack } from "../../src/components/toasts";
import { setTransport } from "../../src/ipc/channel";
import { SchematicsScreen, type SchematicsScreenProps } from "../../src/views/schematics";
import type { InstalledSchematic } from "../../src/views/schematics";
import { button, cleanup, click, press, render, settle, type } from "./frame_render";
import { installShellDouble, wholeAnswers, type Answer } from "./shell_double";
import { partOf } from "./records";

// The browser and the add-content browser are other screens: only what they are opened with matters here.
const opened = vi.hoisted(() => ({ browser: null as Record<string, unknown> | null, addContent: null as Record<string, unknown> | null }));
vi.mock("../../src/views/schematics/browser", () => ({
  SchematicBrowser: (props: Record<string, unknown>) => {
    opened.browser = props;
    return null;
  },
}));
vi.mock("../../src/views/content/add_content", () => ({
  AddContentBrowser: (props: Record<string, unknown>) => {
    opened.addContent = props;
    return null;
  },
}));

beforeEach(() => {
  opened.browser = null;
  opened.addContent = null;
});
afterEach(() => {
  cleanup();
  setTransport(null);
  vi.useRealTimers();
});

let nextInstance = 0;
/** A fresh instance per test: the list cache lives for the whole run. */
const freshId = () => `schem-inst-${++nextInstance}`;

const schematic = (filename: string, change: Partial<InstalledSchematic> = {}): InstalledSchematic =>
  partOf<InstalledSchematic>({
  path: `/inst/schematics/${filename}`,
  filename,
  title: filename.replace(/\..*$/, ""),
  format: filename.split(".").pop()!,
  ...change,
});

const tower = schematic("tower.schem", {
  title: "Tower",
  source: "createmod",
  project_id: "tower-1",
  original_format: "nbt",
  author: "mira",
  description: "A tall one",
});
const bridge = schematic("bridge.nbt", { title: "Bridge", source: "createmod", project_id: null });
const block = schematic("block.mcstructure", { title: "Block" });

function mount(answers: Record<string, Answer>, change: Partial<SchematicsScreenProps> = {}) {
  const shell = installShellDouble(wholeAnswers({ cached_image: () => null, schematics_status: () => ({ enabled: true, providers: [] }), ...answers }));
  const props: SchematicsScreenProps = {
    instance: { id: freshId(), name: "Create Pack" } as Instance,
    embedded: false,
    settings: null,
    onSaveSettings: vi.fn(),
    ...change,
  };
  render(
    <>
      <ToastStack />
      <SchematicsScreen {...props} />
    </>,
  );
  return { shell, props };
}

const rowOf = (title: string) =>
  [...document.querySelectorAll<HTMLElement>(".schematic-item")].find((item) => item.querySelector(".schematic-row-title")?.textContent === title)!;
const titles = () => [...document.querySelectorAll(".schematic-row-title")].map((entry) => entry.textContent);
const controlsOf = (title: string) => [...rowOf(title).querySelectorAll("button")].map((entry) => entry.getAttribute("aria-label"));
const toasts = () => [...document.querySelectorAll(".toast-message")].map((entry) => entry.textContent);
const tabLabels = () => [...document.querySelectorAll(".segmented-option")].map((entry) => entry.textContent);
const text = () => document.body.textContent ?? "";

describe("the list", () => {
  it("shows seven skeleton rows until the answer, then the rows with the count", async () => {
    mount({ list_schematics: () => [tower, bridge] });
    expect(document.querySelectorAll(".schematics-skeleton")).toHaveLength(7);
    expect(text()).toContain("Loading…");
    await settle();
    expect(titles()).toEqual(["Tower", "Bridge"]);
    expect(text()).toContain("2 installed schematics");
  });

  it("tells an empty instance from a search without a match", async () => {
    mount({ list_schematics: () => [] });
    await settle();
    expect(text()).toContain("No schematics installed yet.");
    cleanup();
    mount({ list_schematics: () => [tower] });
    await settle();
    type(document.querySelector<HTMLInputElement>(".schematics-search input")!, "castle");
    expect(text()).toContain("No installed schematics match these filters.");
  });

  it("keeps the list and shows the message when a reload fails", async () => {
    let fail = false;
    mount({ list_schematics: () => { if (fail) throw "disk unreadable"; return [tower]; } });
    await settle();
    fail = true;
    click(button("Refresh"));
    await settle();
    expect(document.querySelector(".schematics-error")?.textContent).toBe("disk unreadable");
    expect(titles()).toEqual(["Tower"]);
  });

  it("counts the sources in tabs and filters by the chosen one", async () => {
    mount({ list_schematics: () => [block, tower, bridge, schematic("arch.litematic", { source: "abfielder", project_id: "9" })] });
    await settle();
    expect(tabLabels()).toEqual(["All 4", "Local 1", "CreateMod 2", "Abfielder 1"]);
    click(button("CreateMod 2"));
    expect(titles()).toEqual(["Tower", "Bridge"]);
  });
});

describe("rows", () => {
  it("badges a converted file, tags a file without a project id Local, and offers no conversion of .mcstructure", async () => {
    mount({ list_schematics: () => [tower, bridge, block] });
    await settle();
    const badge = rowOf("Tower").querySelector(".schematic-format")!;
    expect(badge.textContent).toBe("Converted .nbt → .schem");
    expect(badge.getAttribute("title")).toBe("Converted from .nbt to .schem");
    expect(rowOf("Tower").querySelector(".schematic-row-sub")?.textContent).toBe("CreateModA tall one· by mira");
    expect(rowOf("Bridge").querySelector(".schematic-format")?.textContent).toBe(".nbt");
    expect(rowOf("Bridge").querySelector(".schematic-local-tag")?.textContent).toBe("Local");
    expect(controlsOf("Bridge")).toEqual(["Convert schematic", "Remove Bridge"]);
    expect(controlsOf("Block")).toEqual(["Remove Block"]);
  });

  it("opens the browser on a provider's row from its title, but not from its buttons or a local row", async () => {
    mount({ list_schematics: () => [tower, bridge] });
    await settle();
    expect(rowOf("Bridge").querySelector("button.schematic-row-title")).toBeNull();
    click(rowOf("Tower").querySelector("button[aria-label='Convert schematic']")!);
    expect(opened.browser).toBeNull();
    press("Escape");
    click(rowOf("Tower").querySelector("button.schematic-row-title")!);
    expect(opened.browser).toMatchObject({ initial: tower, installed: [tower, bridge], support: { enabled: true } });
    act(() => (opened.browser!.onClose as () => void)());
    click(button("Add Schematics"));
    expect(opened.browser).toMatchObject({ initial: null });
  });

  it("hides a removed row at once; a failure shows the message and the reload brings it back", async () => {
    let listed = [tower, bridge];
    const { shell } = mount({
      list_schematics: () => listed,
      remove_schematic: ({ path }) => {
        if (path === bridge.path) throw "file is busy";
        listed = listed.filter((entry) => entry.path !== path);
        return null;
      },
    });
    await settle();
    click(rowOf("Tower").querySelector("button[aria-label='Remove Tower']")!);
    expect(titles()).toEqual(["Bridge"]);
    await settle();
    expect(toasts()).toContain("Removed Tower");
    click(rowOf("Bridge").querySelector("button[aria-label='Remove Bridge']")!);
    expect(titles()).toEqual([]);
    await settle();
    expect(document.querySelector(".schematics-error")?.textContent).toBe("file is busy");
    expect(titles()).toEqual(["Bridge"]);
    expect(shell.argsOf("list_schematics")).toHaveLength(3);
  });

  it("sends the folder request without a format and shows its failure in the error box", async () => {
    const { shell } = mount({ list_schematics: () => [], open_schematic_folder: () => { throw "no folder"; } });
    await settle();
    click(button("Folder"));
    await settle();
    expect(shell.argsOf("open_schematic_folder")).toEqual([{ instanceId: expect.any(String), format: null }]);
    expect(document.querySelector(".schematics-error")?.textContent).toBe("no folder");
  });
});

describe("conversion", () => {
  const formatButtons = () => [...document.querySelectorAll(".file-type-option")].map((entry) => entry.textContent);

  async function startConversion(convert: Answer) {
    const held: { resolve?: () => void; reject?: (failure: string) => void } = {};
    const { shell } = mount({
      list_schematics: () => [tower],
      cancel_schematic_operation: () => null,
      convert_schematic: (args) => {
        convert(args);
        return new Promise<void>((resolve, reject) => Object.assign(held, { resolve, reject }));
      },
    });
    await settle();
    click(rowOf("Tower").querySelector("button[aria-label='Convert schematic']")!);
    expect(text()).toContain("Convert Tower to another file type.");
    expect(formatButtons()).toEqual([
      ".nbtCreateMod and VanillaNon-native · will convert",
      ".litematicLitematica and ForgematicaNon-native · will convert",
      ".schematicNon-native · will convert",
    ]);
    click(document.querySelectorAll(".file-type-option")[1]);
    await settle();
    return { shell, held };
  }

  it("follows its own operation's progress, then toasts and reloads", async () => {
    let operationId = "";
    const { shell, held } = await startConversion((args) => {
      operationId = String(args.operationId);
    });
    expect(document.querySelector(".file-type-dialog")).toBeNull();
    expect(shell.argsOf("convert_schematic")).toEqual([{ instanceId: expect.any(String), path: tower.path, format: "litematic", operationId }]);
    expect(toasts()).toEqual(["Converting Tower to .litematic"]);
    act(() => shell.emit("schematic://progress", { operation_id: "other", phase: "converting", current: 9, total: 10 }));
    expect(document.querySelector(".toast-percent")).toBeNull();
    act(() => shell.emit("schematic://progress", { operation_id: operationId, phase: "converting", current: 1, total: 4 }));
    expect(document.querySelector(".toast-percent")?.textContent).toBe("25%");
    await act(async () => held.resolve!());
    await settle();
    expect(toasts()).toEqual(["Converted Tower to .litematic"]);
    expect(shell.argsOf("list_schematics")).toHaveLength(2);
  });

  it.each([
    ["a cancellation ends silently", "the operation was cancelled", []],
    ["a failure shows its message", "conversion from .schem to .litematic is not supported", ["conversion from .schem to .litematic is not supported"]],
  ])("%s", async (_, failure, shown) => {
    const { shell, held } = await startConversion(() => undefined);
    click(button("Cancel"));
    expect(shell.commands()).toContain("cancel_schematic_operation");
    await act(async () => held.reject!(failure));
    await settle();
    expect(toasts()).toEqual(shown);
  });

  it("takes Escape before every other handler and closes without a choice", async () => {
    vi.useFakeTimers();
    const { shell } = mount({ list_schematics: () => [tower] });
    await act(async () => vi.advanceTimersByTimeAsync(0));
    click(rowOf("Tower").querySelector("button[aria-label='Convert schematic']")!);
    const later = vi.fn();
    document.addEventListener("keydown", later);
    press("Escape");
    document.removeEventListener("keydown", later);
    expect(later).not.toHaveBeenCalled();
    await act(async () => vi.advanceTimersByTimeAsync(200));
    expect(document.querySelector(".file-type-dialog")).toBeNull();
    expect(shell.commands()).not.toContain("convert_schematic");
  });
});

describe("a required mod", () => {
  it("opens the add-content browser on the platform's hit with the installed maps, or says it was not found", async () => {
    const { shell } = mount({
      list_schematics: () => [tower],
      search_content: ({ source, query }) => (source === "curseforge" && query === "Create" ? [{ project_id: "328085", slug: "create", title: "Create", source: "curseforge" }] : []),
      get_instance: ({ id }) => ({ id, name: "Create Pack", minecraft_version: "1.20.1", loader: "forge" }),
      list_mods: () => [
        { path: "/mods/create.jar", source: "curseforge", project_id: "328085", version_id: "v6", managed: false },
        { path: "/mods/pack.jar", source: "modrinth", project_id: "P", version_id: "v1", managed: true },
      ],
    });
    await settle();
    click(button("Add Schematics"));
    const openMod = opened.browser!.onOpenRequiredMod as (mod: { id: string; name: string; image_url?: string }) => Promise<void>;
    await act(async () => openMod({ id: "create", name: "Create", image_url: "https://media.forgecdn.net/c.png" }));
    expect(shell.argsOf("search_content").map((args) => args.source)).toEqual(["curseforge"]);
    expect(opened.addContent).toMatchObject({
      initial: { project_id: "328085", source: "curseforge" },
      initialSource: "curseforge",
      initialType: "mod",
      instance: { loader: "forge" },
      installed: { installed: { "curseforge:328085": "v6", "modrinth:P": "v1" }, installedPaths: { "curseforge:328085": "/mods/create.jar" } },
    });
    expect(opened.browser!.suspended).toBe(true);
    act(() => (opened.addContent!.onInstalled as (item: object) => void)({ name: "Ponder", source: "modrinth", project_id: "pd", version_id: "v2", path: "/mods/ponder.jar" }));
    expect((opened.addContent!.installed as { installedPaths: object }).installedPaths).toMatchObject({ "modrinth:pd": "/mods/ponder.jar" });

    await act(async () => openMod({ id: "nothing", name: "Nothing" }));
    expect(toasts()).toContain("Could not find Nothing on Modrinth or CurseForge for this instance");
  });
});
