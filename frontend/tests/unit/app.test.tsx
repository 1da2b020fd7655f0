import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { App } from "../../src/app";
import type { LauncherSettings } from "../../src/api/types";
import { translate } from "../../src/i18n";
import { setTransport } from "../../src/ipc/channel";
import { installShellDouble, wholeAnswers, type Answer, type ShellDouble } from "./shell_double";
import { instanceRecord, launchExitedOf, settingsRecord } from "./records";

const instances = [
  instanceRecord({ id: "featured-pack", name: "Featured", featured: true, icon: "https://cdn.example.test/f.png" }),
  instanceRecord({ id: "own", name: "Own", icon: "builtin:cog", banner: "/home/me/banner.png" }),
];

const storedSettings: LauncherSettings = settingsRecord({
  locale: "en",
  theme: "vizad-grey",
  accent_color: null,
  show_featured: true,
  selected_instance: "own",
  last_version: "0.9.2",
  advanced_mode: false,
});

/** The start-up's answers, each completed to its whole record. */
function answers(change: Record<string, Answer> = {}): Record<string, Answer> {
  return wholeAnswers({
    get_instances: () => instances,
    get_settings: () => ({ ...storedSettings }),
    get_accounts: () => ({ accounts: [{ id: "acc", username: "Steve", kind: "offline" }], selected: "acc" }),
    get_running: () => [],
    "plugin:app|version": () => "0.9.2",
    featured_packs: () => [{ id: "featured-pack", server: { ip: "play.example.test" } }],
    modpack_status: () => ({ installed_version: "1.0.0" }),
    schematics_status: () => ({ enabled: false }),
    cache_images: () => null,
    save_settings: () => null,
    set_active_instance: () => null,
    skin_profile: () => {
      throw "offline accounts have no profile";
    },
    ...change,
  });
}

let root: Root | null = null;
let container: HTMLElement;

function mount(): HTMLElement {
  container = document.createElement("div");
  document.body.append(container);
  root = createRoot(container);
  root.render(<App />);
  return container;
}

const main = () => container.querySelector("main");

/** Retries until the check passes; the limit only bounds a broken run, it measures nothing. */
const eventually = <T,>(check: () => T) => vi.waitFor(check, { timeout: 20_000, interval: 5 });

/** Waits until the start-up has settled: every load answered and every follow-up asked. */
async function started(shell: ShellDouble, lastCommand = "schematics_status") {
  await eventually(() => expect(shell.commands()).toContain(lastCommand));
  await eventually(() => expect(main()).not.toBeNull());
}

beforeEach(() => localStorage.clear());

afterEach(() => {
  root?.unmount();
  root = null;
  container?.remove();
  setTransport(null);
  document.documentElement.className = "";
});

describe("start-up inside the shell", () => {
  it("loads the six start-up loads in parallel, selects the stored instance and asks for its status", async () => {
    const shell = installShellDouble(answers());
    mount();
    await started(shell);
    // All six are asked before the first follow-up (the title bar's own window query aside).
    const loads = ["featured_packs", "get_accounts", "get_instances", "get_running", "get_settings", "plugin:app|version"];
    const followUp = shell.commands().indexOf("modpack_status");
    expect(shell.commands().slice(0, followUp).filter((cmd) => loads.includes(cmd)).sort()).toEqual(loads.sort());
    await eventually(() => expect(shell.argsOf("modpack_status")).toEqual([{ instanceId: "own" }]));
    expect(shell.argsOf("schematics_status")).toContainEqual({ instanceId: "own" });
    expect(shell.argsOf("cache_images")).toEqual([
      { values: ["https://cdn.example.test/f.png", "/home/me/banner.png"] },
    ]);
    expect(shell.argsOf("skin_profile")).toEqual([{ accountId: "acc" }]);
    // The first selection is not reported back, and the same version needs no save.
    expect(shell.commands()).not.toContain("set_active_instance");
    expect(shell.commands()).not.toContain("save_settings");
    expect(main()!.dataset.view).toBe("play");
    expect(document.documentElement.classList.contains("theme-grey")).toBe(true);
    expect(localStorage.getItem("lx-has-launched-before")).toBe("1");
  });

  it("draws its first screen with the start-up data, or its frame when the data is slow", async () => {
    let answerInstances: (value: unknown) => void = () => undefined;
    const shell = installShellDouble(
      answers({ get_instances: () => new Promise((resolve) => (answerInstances = resolve)) }),
    );
    mount();
    await eventually(() => expect(shell.commands()).toContain("get_instances"));
    // Everything else has answered: still nothing drawn while one load is outstanding.
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(container.querySelector(".app-shell")).toBeNull();
    answerInstances(instances);
    await eventually(() => expect(main()).not.toBeNull());
    expect(container.textContent).toContain("Own");
    root!.unmount();

    // A load that never answers holds the window empty only for a moment.
    installShellDouble(answers({ get_settings: () => new Promise(() => undefined) }));
    mount();
    await eventually(() => expect(main()).not.toBeNull());
    expect(container.textContent).not.toContain("Own");
  });

  it("stops at a failed load and shows its text in the banner", async () => {
    const shell = installShellDouble(
      answers({
        get_accounts: () => {
          throw "accounts.json: permission denied";
        },
      }),
    );
    mount();
    await eventually(() => expect(container.querySelector('[role="alert"]')?.textContent).toContain("permission denied"));
    expect(shell.commands()).not.toContain("modpack_status");
    expect(shell.commands()).not.toContain("save_settings");
    // Settings never loaded: no view guard runs, the play view stays.
    expect(main()!.dataset.view).toBe("play");

    const banner = container.querySelector('[role="alert"]')!;
    const text = banner.querySelector<HTMLButtonElement>("button[aria-expanded]")!;
    text.click();
    await eventually(() => expect(text.getAttribute("aria-expanded")).toBe("true"));
    // Settings never loaded, so the texts are the default language's: found by role, not by text.
    banner.querySelector<HTMLButtonElement>(".error-banner-close")!.click();
    await eventually(() => expect(container.querySelector('[role="alert"]')).toBeNull());
  });

  it("starts without a version or featured packs, and records a new version", async () => {
    const withoutExtras = installShellDouble(
      answers({
        "plugin:app|version": () => {
          throw "not permitted";
        },
        featured_packs: () => {
          throw "no network";
        },
      }),
    );
    mount();
    await started(withoutExtras);
    expect(withoutExtras.commands()).not.toContain("save_settings");
    expect(container.querySelector('[role="alert"]')).toBeNull();
    root!.unmount();

    const updated = installShellDouble(answers({ get_settings: () => ({ ...storedSettings, last_version: "0.9.1" }) }));
    mount();
    await eventually(() => expect(updated.argsOf("save_settings")).toHaveLength(1));
    expect(updated.argsOf("save_settings")[0].settings).toEqual({ ...storedSettings, last_version: "0.9.2" });
  });

  it("moves from the play view to the instances when there is nothing to select", async () => {
    const shell = installShellDouble(answers({ get_instances: () => [] }));
    mount();
    await eventually(() => expect(main()!.dataset.view).toBe("instances"));
    expect(shell.commands()).not.toContain("modpack_status");
  });

  it("selects nothing when the only instance is a hidden featured pack", async () => {
    const shell = installShellDouble(
      answers({
        get_instances: () => [instances[0]],
        get_settings: () => ({ ...storedSettings, show_featured: false, selected_instance: null }),
      }),
    );
    mount();
    await eventually(() => expect(main()!.dataset.view).toBe("instances"));
    expect(shell.commands()).not.toContain("set_active_instance");
  });

  it("marks every introduction shown on a later start", async () => {
    localStorage.setItem("lx-has-launched-before", "1");
    const shell = installShellDouble(answers());
    mount();
    await started(shell);
    expect(localStorage.getItem("lx-tab-intro-play")).toBe("1");
    expect(localStorage.getItem("lx-tab-intro-global-files")).toBe("1");
  });
});

describe("the frame inside the shell", () => {
  const waitLong = () => new Promise((done) => setTimeout(done, 0));

  it("installs an available update at start-up and offers the restart", async () => {
    let operation = "";
    const shell = installShellDouble(
      answers({
        get_settings: () => ({ ...storedSettings, auto_update: true }),
        check_for_update: () => ({ available: true, version: "1.0.0" }),
        install_update: ({ operationId }) => {
          operation = String(operationId);
          return null;
        },
        set_menu_commands: () => null,
        cli_ready: () => ({ open: null, command: null }),
      }),
    );
    mount();
    await eventually(() => expect(document.querySelector(".restart-prompt")?.textContent).toContain("Update v1.0.0 installed"));
    expect(operation).not.toBe("");
    expect(document.querySelector(".toast-stack")?.textContent).toContain("Update v1.0.0 installed");
    expect(shell.commands()).toContain("cli_ready");
  });

  it("only tells of an update that something blocks, and never installs it", async () => {
    const shell = installShellDouble(
      answers({
        get_settings: () => ({ ...storedSettings, auto_update: true }),
        check_for_update: () => ({ available: true, version: "1.0.0" }),
        update_block_reason: () => "This launcher was installed by the system's package manager and is updated through it.",
        install_update: () => null,
        set_menu_commands: () => null,
        cli_ready: () => ({ open: null, command: null }),
      }),
    );
    mount();
    await eventually(() => expect(document.querySelector(".toast-stack")?.textContent).toContain("Version 1.0.0 is available."));
    expect(shell.commands()).not.toContain("install_update");
    expect(document.querySelector(".restart-prompt")).toBeNull();
  });

  it("switches the language at once when a command line from outside changes it", async () => {
    const russian = translate("sidebar.settings", { locale: "ru" });
    expect(russian).not.toBe("Settings");
    const shell = installShellDouble(
      answers({ set_menu_commands: () => null, cli_ready: () => ({ open: null, command: null }), "plugin:window|set_focus": () => null }),
    );
    mount();
    await eventually(() => expect(container.querySelector(".sidebar")?.textContent).toContain("Settings"));
    await eventually(() => expect(shell.commands()).toContain("cli_ready"));
    shell.emit("cli://command", "settings set locale ru");
    await eventually(() => expect(container.querySelector(".sidebar")?.textContent).toContain(russian));
    expect(shell.argsOf("save_settings").at(-1)?.settings).toMatchObject({ locale: "ru" });
  });

  it("opens the last log when a started game crashes and the setting asks for it", async () => {
    const shell = installShellDouble(
      answers({
        get_settings: () => ({ ...storedSettings, console_on_crash: true }),
        set_menu_commands: () => null,
        cli_ready: () => ({ open: null, command: null }),
        tail_log: () => ({ offset: 20, content: "java.lang.IllegalStateException: boom\n", reset: false }),
      }),
    );
    mount();
    await started(shell);
    await waitLong();
    shell.emit("launch://exited", launchExitedOf({ instance_id: "own", code: 1, error: null, needs_relogin: false, started: true }));
    await eventually(() => expect(document.querySelector(".log-line.log-error")?.textContent).toBe("java.lang.IllegalStateException: boom"));
    expect(shell.argsOf("tail_log")).toEqual([{ instanceId: "own", offset: 0, lines: 5000 }]);
  });
});

describe("keyboard", () => {
  const press = (key: string, init: KeyboardEventInit = {}) => {
    const event = new KeyboardEvent("keydown", { key, cancelable: true, ...init });
    act(() => void window.dispatchEvent(event));
    return event;
  };

  afterEach(() => {
    (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = false;
  });

  it("Escape leaves the play view for the library, but not while the palette is open", async () => {
    const shell = installShellDouble(answers());
    mount();
    await started(shell);
    // From here on every key's update is drawn before the next key.
    (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
    expect(press("K", { ctrlKey: true }).defaultPrevented).toBe(true);
    press("Escape");
    expect(main()!.dataset.view).toBe("play");
    press("k", { metaKey: true });
    press("Escape");
    expect(main()!.dataset.view).toBe("instances");
  });

  it("shows the first screen at once and animates every view that replaces another", async () => {
    const shell = installShellDouble(answers());
    mount();
    await started(shell);
    (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
    const animated = () => container.querySelector(".main-view")!.classList.contains("view-anim");
    expect(animated()).toBe(false);
    press("Escape");
    expect(main()!.dataset.view).toBe("instances");
    expect(animated()).toBe(true);
    // Back on the first screen's view, it enters as any other view does.
    const play = container.querySelector<HTMLButtonElement>(".sidebar-nav .sidebar-entry:not(.active)")!;
    act(() => play.click());
    expect(main()!.dataset.view).not.toBe("instances");
    expect(animated()).toBe(true);
  });
});

describe("outside the shell", () => {
  it("shows the layout and loads nothing", async () => {
    mount();
    await eventually(() => expect(main()).not.toBeNull());
    expect(container.querySelector(".title-bar")).not.toBeNull();
    expect(container.querySelector(".sidebar")).not.toBeNull();
    // A start-up load would fail here without a channel and show that in the banner.
    await new Promise((done) => setTimeout(done, 20));
    expect(container.querySelector('[role="alert"]')).toBeNull();
    expect(localStorage.getItem("lx-has-launched-before")).toBeNull();
  });
});
