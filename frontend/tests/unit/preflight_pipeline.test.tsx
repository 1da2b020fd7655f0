import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { AddInstanceDialog, type AddInstanceDialogProps } from "../../src/dialogs/add_instance/add_instance_dialog";
import { receiveEvent, receiveReply, setTransport } from "../../src/ipc/channel";
import { button, cleanup, click, press, render, settle, type } from "./frame_render";
import { addInstanceProps } from "./add_instance_props";
import { installShellDouble, wholeAnswer, wholeAnswers, type Answer } from "./shell_double";
import { instanceRecord } from "./records";

afterEach(() => {
  cleanup();
  setTransport(null);
  vi.useRealTimers();
});

const created = instanceRecord({ id: "new", name: "New" });
const packPath = "/home/me/packs/Cosy Pack.zip";

function open(answers: Record<string, Answer>, overrides: Partial<AddInstanceDialogProps> = {}) {
  const shell = installShellDouble(wholeAnswers({
    search_modpacks: () => [],
    modpack_filter_options: () => ({}),
    "plugin:dialog|open": () => packPath,
    default_download_dir: () => "/home/me/Downloads",
    scan_manual_mods: () => [],
    cancel_op: () => null,
    ...answers,
  }));
  const props = addInstanceProps({ initialTab: "curseforge", ...overrides });
  render(<AddInstanceDialog {...props} />);
  return { shell, props };
}

const dialogText = () => document.querySelector('[role="dialog"]')?.textContent ?? "";

/** Picks the pack archive through the browser's upload button. */
async function upload() {
  click(button("Upload a .mrpack / CurseForge .zip instead"));
  await settle();
}

const option = (name: string) =>
  [...document.querySelectorAll<HTMLButtonElement>('[role="checkbox"]')].find((entry) => entry.textContent?.includes(name))!;

const component = (id: string, name: string, extra: Record<string, unknown> = {}) => ({ id, name, description: "", default: false, ...extra });
const blockedFile = (id: string, filename: string, required: boolean, sha1: string | null = null) => ({
  id,
  name: filename.replace(".jar", ""),
  filename,
  url: `https://cf.example/${filename}`,
  sha1,
  required,
});

describe("the pipeline of a pack file", () => {
  const cases: {
    name: string;
    preflight: Answer;
    /** What the user does once the preflight has answered. */
    act?: () => void;
    installed: [string[], [string, string][]] | null;
    manualEntries?: number;
  }[] = [
    {
      name: "nothing to choose installs at once",
      preflight: () => ({ optional: [], blocked: [] }),
      installed: [[], []],
    },
    {
      name: "a failed preflight still installs, with empty choices",
      preflight: () => {
        throw "network down";
      },
      installed: [[], []],
    },
    {
      name: "an optional blocked file that is not chosen needs no manual step",
      preflight: () => ({ optional: [component("opt-a", "Alpha")], blocked: [blockedFile("opt-a", "alpha.jar", false)] }),
      act: () => click(button("Install without extras")),
      installed: [[], []],
    },
    {
      name: "choosing that optional file shows the manual step with one entry",
      preflight: () => ({
        optional: [component("opt-a", "Alpha"), component("opt-b", "Beta")],
        blocked: [blockedFile("opt-a", "alpha.jar", false), blockedFile("opt-b", "beta.jar", false)],
      }),
      act: () => {
        click(option("Alpha"));
        click(button("Install with 1 extra"));
      },
      installed: null,
      manualEntries: 1,
    },
    {
      name: "a required blocked file without optional content goes straight to the manual step",
      preflight: () => ({ optional: [], blocked: [blockedFile("req", "core.jar", true)] }),
      installed: null,
      manualEntries: 1,
    },
  ];

  it.each(cases)("$name", async ({ preflight, act: userAct, installed, manualEntries }) => {
    const { shell, props } = open({ preflight_modpack_file: preflight });
    await upload();
    expect(shell.argsOf("preflight_modpack_file")).toEqual([{ filePath: packPath, source: "curseforge" }]);
    userAct?.();
    await settle();
    if (installed) expect(props.onInstallModpackFile).toHaveBeenCalledWith("curseforge", packPath, "Cosy Pack", ...installed);
    else expect(props.onInstallModpackFile).not.toHaveBeenCalled();
    if (manualEntries === undefined) expect(dialogText()).not.toContain("Manual downloads required");
    else {
      expect(dialogText()).toContain("Manual downloads required");
      expect(dialogText()).toContain(`Files needed (0/${manualEntries})`);
    }
  });

  it("lists components by name with side badges and hands the ids over in the order chosen, defaults first", async () => {
    const { props } = open({
      preflight_modpack_file: () => ({
        optional: [
          component("z", "zeta", { default: true }),
          component("a", "Alpha", { side: "client" }),
          component("m", "mu", { side: "both" }),
        ],
        blocked: [],
      }),
    });
    await upload();
    const names = [...document.querySelectorAll('[role="checkbox"]')].map((entry) => entry.querySelector(".preflight-option-name")?.textContent);
    expect(names).toEqual(["Alphaclient", "mu", "zeta"]);
    expect(dialogText()).toContain("1 of 3 selected");
    expect(button("None").disabled).toBe(false);
    click(button("Select all"));
    expect(button("Select all").disabled).toBe(true);
    click(button("None"));
    click(option("mu"));
    click(option("zeta"));
    click(button("Install with 2 extras"));
    await settle();
    expect(props.onInstallModpackFile).toHaveBeenCalledWith("curseforge", packPath, "Cosy Pack", ["m", "z"], []);
  });
});

describe("a pack from the platform browser", () => {
  it("widens for the page, then runs the pack's preflight and installs the chosen version", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    const { shell, props } = open(
      {
        search_modpacks: () => [{ source: "modrinth", project_id: "mr-9", title: "Cosy", downloads: 5 }],
        modpack_versions: () => [{ version_id: "v9", version_number: "9", game_versions: [], loaders: [] }],
        preflight_modpack: () => ({ optional: [], blocked: [] }),
      },
      { initialTab: "modrinth" },
    );
    act(() => vi.advanceTimersByTime(250));
    await settle();
    const size = () => document.querySelector(".add-instance")?.getAttribute("data-size");
    expect(size()).toBe("filters");
    click(document.querySelector(".hit-row")!);
    await settle();
    expect(size()).toBe("detail");
    click(button("Install latest"));
    await settle();
    expect(shell.argsOf("preflight_modpack")).toEqual([{ source: "modrinth", projectId: "mr-9", versionId: "v9" }]);
    expect(props.onInstallModpack).toHaveBeenCalledWith("modrinth", "mr-9", "v9", "Cosy", [], []);
    click(button("Custom"));
    await settle();
    expect(size()).toBe("base");
  });
});

describe("packwiz packs", () => {
  const groups = [
    { id: "shaders", name: "Shaders", choices: [{ id: "sh-off", name: "Off" }, { id: "sh-on", name: "On", default: true }] },
  ];

  const addPackwiz = (unsup: boolean, key = "") => {
    click(button("packwiz"));
    type(document.querySelector<HTMLInputElement>('input[aria-label="pack.toml URL or GitHub repo"]')!, "https://packs.example/pack.toml");
    if (!unsup) click(button("Enable unsup extensions"));
    else if (key) type(document.querySelector<HTMLInputElement>('input[placeholder="ed25519 …  or  signify …"]')!, key);
    click(button("Add packwiz instance"));
  };

  it("asks an unsup pack for its flavors and creates it with the chosen ones and its key", async () => {
    const { shell, props } = open({ inspect_packwiz_flavors: () => groups, create_packwiz_instance: () => created });
    addPackwiz(true, "ed25519 KEY");
    await settle();
    expect(dialogText()).toContain("Shaders");
    click(button("Install"));
    await settle();
    expect(shell.commands()).not.toContain("inspect_packwiz");
    expect(shell.argsOf("create_packwiz_instance")[0]).toMatchObject({
      url: "https://packs.example/pack.toml",
      optional: [],
      unsup: true,
      flavors: ["sh-on"],
      publicKey: "ed25519 KEY",
    });
    expect(props.onCreated).toHaveBeenCalledWith(created);
  });

  it("asks a plain pack for optional content and creates it with the chosen ids", async () => {
    const { shell, props } = open({
      inspect_packwiz: () => [component("mods/extra.pw.toml", "Extra")],
      create_packwiz_instance: () => created,
    });
    addPackwiz(false);
    await settle();
    click(option("Extra"));
    click(button("Install with 1 extra"));
    await settle();
    expect(shell.commands()).not.toContain("inspect_packwiz_flavors");
    expect(shell.argsOf("create_packwiz_instance")[0]).toMatchObject({
      optional: ["mods/extra.pw.toml"],
      unsup: false,
      flavors: [],
      publicKey: null,
    });
    expect(props.onCreated).toHaveBeenCalledWith(created);
  });

  it("reports a failed create and returns to the tabs", async () => {
    const { props } = open({
      inspect_packwiz_flavors: () => [],
      create_packwiz_instance: () => {
        throw "pack.toml not found";
      },
    });
    addPackwiz(true);
    await settle();
    expect(props.onError).toHaveBeenCalledWith("pack.toml not found");
    expect(button("Add packwiz instance")).toBeTruthy();
  });
});

/** A shell whose preflights wait until the test answers them; other calls answer at once. */
function heldPreflights(answers: Record<string, Answer>) {
  const held: { args: Record<string, unknown>; answer: (ok: boolean, value: unknown) => void }[] = [];
  const commands: { cmd: string; args: Record<string, unknown> }[] = [];
  const paths = ["/packs/First.zip", "/packs/Second.zip"];
  setTransport((request) => {
    commands.push({ cmd: request.cmd, args: request.args });
    const reply = (ok: boolean, value: unknown) => receiveReply(request.id, ok, ok ? wholeAnswer(request.cmd, value) : value);
    if (request.cmd === "preflight_modpack_file") {
      held.push({ args: request.args, answer: reply });
      return;
    }
    if (request.cmd === "plugin:dialog|open") {
      queueMicrotask(() => reply(true, paths.shift()));
      return;
    }
    const answer = answers[request.cmd];
    queueMicrotask(() => reply(answer !== undefined, answer ? (answer(request.args) ?? null) : `no answer for ${request.cmd}`));
  });
  return { held, commands };
}

function mount(overrides: Partial<AddInstanceDialogProps> = {}) {
  const props = addInstanceProps({ initialTab: "curseforge", ...overrides });
  render(<AddInstanceDialog {...props} />);
  return props;
}

const base = { search_modpacks: () => [], modpack_filter_options: () => ({}), cancel_op: () => null };
const backdrop = () => document.querySelector(".dialog-backdrop")!;
const mouseDownOnBackdrop = () =>
  act(() => {
    backdrop().dispatchEvent(new MouseEvent("mousedown", { bubbles: true }));
  });

describe("generations", () => {
  it("drops the late answers of a pack left for another one", async () => {
    const shell = heldPreflights(base);
    const props = mount();
    await upload();
    // Another tab leaves the first pack while its preflight runs.
    click(button("Modrinth"));
    await upload();
    expect(shell.held.map((entry) => entry.args.filePath)).toEqual(["/packs/First.zip", "/packs/Second.zip"]);
    shell.held[0].answer(true, { optional: [component("x", "From first")], blocked: [] });
    await settle();
    expect(dialogText()).not.toContain("From first");
    shell.held[0].answer(false, "late failure");
    await settle();
    expect(props.onInstallModpackFile).not.toHaveBeenCalled();
    shell.held[1].answer(true, { optional: [], blocked: [] });
    await settle();
    expect(props.onInstallModpackFile).toHaveBeenCalledTimes(1);
    expect(props.onInstallModpackFile).toHaveBeenCalledWith("curseforge", "/packs/Second.zip", "Second", [], []);
  });
});

describe("the progress view", () => {
  it.each([
    { payload: { stage: "download", current: 1, total: 3 }, text: "Downloading modpack…", percent: "33%", width: "33%" },
    { payload: { stage: "download", current: 5, total: 0 }, text: "Downloading modpack…", percent: null, width: "40%" },
    { payload: { stage: "blocked", current: 0, total: 0 }, text: "Checking for blocked mods…", percent: null, width: null },
    { payload: { stage: "done", current: 0, total: 0 }, text: "Preparing…", percent: null, width: null },
  ])("shows $payload.stage at $payload.current of $payload.total", async ({ payload, text, percent, width }) => {
    heldPreflights(base);
    mount();
    await upload();
    expect(dialogText()).toContain("Preparing…");
    act(() => receiveEvent("pack://preflight", payload));
    expect(dialogText()).toContain(text);
    const fill = document.querySelector<HTMLElement>(".preflight-bar-fill");
    expect(fill?.style.width ?? null).toBe(width);
    expect(document.querySelector(".preflight-percent")?.textContent ?? null).toBe(percent);
  });
});

describe("leaving and cancelling", () => {
  it("follows the Escape order: the question, then the running preflight, then closing", async () => {
    heldPreflights(base);
    const props = mount();
    await upload();
    mouseDownOnBackdrop();
    expect(document.querySelector('[role="alertdialog"]')).toBeNull();
    press("Escape");
    expect(dialogText()).toContain("Cancel download?");
    press("Escape");
    expect(dialogText()).not.toContain("Cancel download?");
    expect(dialogText()).toContain("Preparing…");
    expect(backdrop().className).not.toContain("modal-overlay-out");
    expect(props.onClose).not.toHaveBeenCalled();
  });

  it("leaves a step on Escape, asks on the backdrop, and closes on Escape once idle", async () => {
    const shell = heldPreflights(base);
    mount();
    await upload();
    shell.held[0].answer(true, { optional: [component("x", "Extra")], blocked: [] });
    await settle();
    mouseDownOnBackdrop();
    expect(dialogText()).toContain("Cancel download?");
    click(button("Keep going"));
    press("Escape");
    expect(dialogText()).not.toContain("Optional content");
    expect(button("Upload a .mrpack / CurseForge .zip instead")).toBeTruthy();
    press("Escape");
    expect(backdrop().className).toContain("modal-overlay-out");
  });

  it("stops the preflight on a confirmed cancel and closes", async () => {
    const shell = heldPreflights(base);
    const props = mount();
    await upload();
    click(button("Close"));
    click(button("Cancel"));
    await settle();
    expect(shell.commands.filter((entry) => entry.cmd === "cancel_op")).toEqual([{ cmd: "cancel_op", args: { instanceId: "__preflight__" } }]);
    expect(backdrop().className).toContain("modal-overlay-out");
    shell.held[0].answer(true, { optional: [], blocked: [] });
    await settle();
    expect(props.onInstallModpackFile).not.toHaveBeenCalled();
  });
});
