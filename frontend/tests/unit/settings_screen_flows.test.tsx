import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { LauncherSettings } from "../../src/api/types";
import { toast } from "../../src/components/toasts";
import { setTransport } from "../../src/ipc/channel";
import { createRootActions } from "../../src/store/actions";
import type { ViewHandOff } from "../../src/store/view_types";
import { createRootStore, initialRootState } from "../../src/store/state";
import { readStored, writeStored } from "../../src/storage";
import { SettingsScreen } from "../../src/views/settings/settings_screen";
import { settingsView } from "../../src/views/settings/settings_view";
import type { SettingsScreenProps } from "../../src/views/settings/settings_props";
import { button, cleanup, click, render, settle } from "./frame_render";
import { installShellDouble, wholeAnswers, type Answer } from "./shell_double";
import { folderOf, settingsOf, settingsRecord } from "./records";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn(), progressToast: vi.fn(), dismissToast: vi.fn() }));

beforeEach(() => {
  vi.clearAllMocks();
  localStorage.clear();
});
afterEach(() => {
  cleanup();
  setTransport(null);
});

const record: LauncherSettings = settingsOf({
  theme: "vizad-grey",
  accent_color: null,
  global_files_enabled: false,
  download_concurrency: 16,
  manual_download_folders: ["/home/me/Downloads"],
  selected_instance: "inst-1",
  instance_folders: [folderOf({ id: "f" })],
  last_version: "1.4.0",
  curseforge_api_key: "$2a$10$mine",
});

const defaults = settingsRecord({ theme: "vizad-grey", accent_color: null, curseforge_api_key: null, forge_tokens: {} });

const quietShell: Record<string, Answer> = {
  default_settings: () => defaults,
  cache_size: () => 2048,
  cli_status: () => ({ installed: false, path: null }),
  forge_token_present: () => false,
  forge_remembered: () => false,
};

async function open(answers: Record<string, Answer>, settings: Partial<LauncherSettings> = {}, extra: Partial<SettingsScreenProps> = {}) {
  const shell = installShellDouble(wholeAnswers({ ...quietShell, ...answers }));
  const props: SettingsScreenProps = {
    settings: { ...record, ...settings },
    javaInstanceId: null,
    appVersion: "1.5.0",
    ensureSymlinkSupport: vi.fn(async () => true),
    onSaveSettings: vi.fn(),
    onError: vi.fn(),
    onShowChangelog: vi.fn(),
    onUpdateInstalled: vi.fn(),
    ...extra,
  };
  const view = render(<SettingsScreen {...props} />);
  await settle();
  click(button("Launcher"));
  await settle();
  const saved = () => vi.mocked(props.onSaveSettings).mock.calls.map(([next]) => next);
  return { shell, props, view, saved };
}

const text = () => document.body.textContent ?? "";
const switchOf = (label: string) => {
  const id = [...document.querySelectorAll(".toggle-row-label")].find((node) => node.textContent === label)!.id;
  return document.querySelector<HTMLButtonElement>(`[aria-labelledby="${id}"]`)!;
};

describe("the update check and install", () => {
  const found = { check_for_update: () => ({ available: true, version: "2.0.0" }) };

  it.each<[string, unknown, boolean]>([
    ["a block reason disables the install and is shown", "Installed by your package manager", true],
    ["no block reason leaves the install enabled", null, false],
    ["a failed reason lookup counts as none", "__fail__", false],
  ])("%s", async (_name, reason, disabled) => {
    await open({
      ...found,
      update_block_reason: () => {
        if (reason === "__fail__") throw "no reason today";
        return reason;
      },
    });
    click(button("Check for updates"));
    await settle();
    expect(text()).toContain("Version 2.0.0 is available.");
    expect(button("Download & install v2.0.0").disabled).toBe(disabled);
    expect(text().includes("Installed by your package manager")).toBe(disabled);
  });

  it.each<[string, string, boolean]>([
    ["a cancelled install reports nothing", "Update Cancelled by user", false],
    ["a failed install goes to the banner", "disk full", true],
  ])("%s", async (_name, failure, reported) => {
    const { props } = await open({
      ...found,
      update_block_reason: () => null,
      install_update: () => {
        throw failure;
      },
    });
    click(button("Check for updates"));
    await settle();
    click(button("Download & install v2.0.0"));
    await settle();
    await settle();
    expect(props.onError).toHaveBeenCalledTimes(reported ? 1 : 0);
    if (reported) expect(props.onError).toHaveBeenCalledWith("disk full");
    expect(props.onUpdateInstalled).not.toHaveBeenCalled();
    expect(text()).not.toContain("Downloading update");
  });

  it("a finished install tells the root and forgets the check", async () => {
    const { props } = await open({ ...found, update_block_reason: () => null, install_update: () => null });
    click(button("Check for updates"));
    await settle();
    click(button("Download & install v2.0.0"));
    await settle();
    await settle();
    expect(props.onUpdateInstalled).toHaveBeenCalledWith("2.0.0");
    expect(toast).toHaveBeenCalledWith("Update v2.0.0 installed", "success");
    expect(button("Check for updates")).toBeTruthy();
    expect(text()).not.toContain("Up to date");
  });

  it("no update: the latest-version toast and the up-to-date tag", async () => {
    const { shell } = await open({ check_for_update: () => ({ available: false, version: "1.5.0" }) });
    click(button("Check for updates"));
    await settle();
    expect(toast).toHaveBeenCalledWith("You're on the latest version", "success");
    expect(text()).toContain("Up to date");
    expect(shell.commands()).not.toContain("update_block_reason");
  });
});

describe("the command-line tool", () => {
  it.each<[string, string]>([
    ["/home/me/.local/bin/vexora - add ~/.local/bin to your PATH", "/home/me/.local/bin/vexora"],
    ["/home/me/.local/bin/vexora", "/home/me/.local/bin/vexora"],
  ])("install answer %j shows the path %j, then removal", async (answer, path) => {
    const { shell } = await open({ install_cli: () => answer, uninstall_cli: () => null });
    expect(text()).toContain("Not installed");
    click(button("Install `vexora` command"));
    await settle();
    expect(document.querySelector(".settings-mono-box")?.textContent).toBe(path);
    expect(toast).toHaveBeenCalledWith("CLI installed", "success");
    click(button("Remove `vexora` command"));
    await settle();
    expect(shell.commands()).toContain("uninstall_cli");
    expect(document.querySelector(".settings-mono-box")).toBeNull();
    expect(toast).toHaveBeenCalledWith("CLI removed", "success");
  });

  it("stays disabled while the status is unknown; a failed install goes to the banner", async () => {
    const unknown = await open({ cli_status: () => new Promise(() => undefined) });
    expect(button("Install `vexora` command").disabled).toBe(true);
    unknown.view.unmount();
    const failing = await open({
      install_cli: () => {
        throw "permission denied";
      },
    });
    click(button("Install `vexora` command"));
    await settle();
    expect(failing.props.onError).toHaveBeenCalledWith("permission denied");
    expect(text()).toContain("Not installed");
  });
});

describe("appearance", () => {
  const pressed = (title: string) => document.querySelector(`[title="${title}"]`)?.getAttribute("aria-pressed");

  it.each<[string, string | null, string]>([
    ["no accent marks the default swatch", null, "Default (green)"],
    ["an upper-case accent marks its fixed swatch", "#3B82F6", "#3b82f6"],
    ["an accent outside the sixteen activates the custom picker", "#123456", "Custom color"],
  ])("%s", async (_name, accent, marked) => {
    await open({}, { accent_color: accent });
    const all = ["Default (green)", "#3b82f6", "Custom color"];
    for (const title of all) expect(pressed(title)).toBe(title === marked ? "true" : "false");
  });

  it("a swatch saves its colour or null; a theme saves its own accent with it", async () => {
    const { saved } = await open({}, { theme: "vizad-unknown", accent_color: "#123456" });
    click(document.querySelector('[title="#ec4899"]')!);
    click(document.querySelector('[title="Default (green)"]')!);
    const theme = button("Theme");
    expect(theme.textContent).toBe("Match system");
    click(theme);
    click([...document.querySelectorAll('[role="option"]')].find((node) => node.textContent === "Nord")!);
    expect(saved().map((next) => [next.theme, next.accent_color])).toEqual([
      ["vizad-unknown", "#ec4899"],
      ["vizad-unknown", null],
      ["vizad-nord", "#3b82f6"],
    ]);
  });
});

describe("global files", () => {
  it("switching off asks first; Cancel, Escape and the backdrop change nothing", async () => {
    vi.useFakeTimers();
    try {
      const { saved } = await open({}, { global_files_enabled: true });
      for (const dismiss of ["cancel", "escape", "backdrop"]) {
        click(switchOf("Enable Global Files"));
        expect(text()).toContain("Disable Global Files?");
        if (dismiss === "cancel") click(button("Cancel"));
        else if (dismiss === "escape") act(() => void document.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape" })));
        else act(() => void document.querySelector(".dialog-backdrop")!.dispatchEvent(new MouseEvent("mousedown", { bubbles: true })));
        await act(() => vi.advanceTimersByTimeAsync(300));
        expect(text()).not.toContain("Disable Global Files?");
      }
      expect(saved()).toEqual([]);
      click(switchOf("Enable Global Files"));
      click(button("Disable Global Files"));
      expect(saved().map((next) => next.global_files_enabled)).toEqual([false]);
    } finally {
      vi.useRealTimers();
    }
  });

  it.each([
    [true, [true]],
    [false, []],
  ])("switching on with a link check answering %s saves %j", async (supported, values) => {
    const { saved } = await open({}, {}, { ensureSymlinkSupport: vi.fn(async () => supported) });
    click(switchOf("Enable Global Files"));
    await settle();
    expect(saved().map((next) => next.global_files_enabled)).toEqual(values);
  });
});

describe("downloads", () => {
  it("adds a picked folder once; a folder already watched saves nothing", async () => {
    let pick: string | null = "/home/me/Downloads";
    const { saved } = await open({ "plugin:dialog|open": () => pick });
    click(button("Add folder"));
    await settle();
    expect(saved()).toEqual([]);
    pick = null;
    click(button("Add folder"));
    await settle();
    expect(saved()).toEqual([]);
    pick = "/mnt/data/jars";
    click(button("Add folder"));
    await settle();
    expect(saved().map((next) => next.manual_download_folders)).toEqual([["/home/me/Downloads", "/mnt/data/jars"]]);
  });

  it("a stored value outside the list shows the placeholder", async () => {
    await open({}, { download_concurrency: 12 });
    expect(button("Parallel downloads").textContent).toBe("Select…");
  });
});

describe("resets", () => {
  it("show only once the defaults arrived; Reset all keeps three keys and empties the key field", async () => {
    const waiting = await open({ default_settings: () => new Promise(() => undefined) });
    expect(document.querySelector(".section-card-reset")).toBeNull();
    expect(button("Reset all to defaults").disabled).toBe(true);
    waiting.view.unmount();

    const { saved } = await open({});
    expect(document.querySelectorAll(".section-card-reset").length).toBeGreaterThan(0);
    const keyField = () => document.querySelector<HTMLInputElement>('[aria-label="CurseForge API key"]')!;
    expect(keyField().value).toBe("$2a$10$mine");
    click(button("Reset all to defaults"));
    click(button("Cancel"));
    expect(saved()).toEqual([]);
    click(button("Reset all to defaults"));
    click(button("Confirm reset"));
    expect(saved()).toEqual([
      {
        ...defaults,
        selected_instance: "inst-1",
        instance_folders: [folderOf({ id: "f" })],
        last_version: "1.4.0",
      },
    ]);
    expect(keyField().value).toBe("");
  });
});

describe("the welcome tour", () => {
  it("is offered only with its callback", async () => {
    await open({});
    expect(text()).not.toContain("Start tour");
  });

  it("forgets the onboarding and the introductions, then asks the root for the wizard", async () => {
    installShellDouble(wholeAnswers(quietShell));
    writeStored("lx-onboarded", "1");
    writeStored("lx-tab-intro-play", "1");
    writeStored("lx-tab-intro-instances", "1");
    const store = createRootStore({ ...initialRootState, view: "settings", tabIntroView: "settings", settings: record });
    const actions = createRootActions(store);
    const hand: ViewHandOff = { state: store.get(), actions, embedded: false, polls: null };
    render(<>{settingsView(hand)}</>);
    await settle();
    click(button("Launcher"));
    await settle();
    click(button("Start tour"));
    expect(store.get()).toMatchObject({ view: "play", tabIntroView: null, onboardingOpen: true });
    expect(readStored("lx-onboarded")).toBeNull();
    expect(readStored("lx-tab-intro-play")).toBeNull();
    expect(readStored("lx-tab-intro-instances")).toBeNull();
  });
});

describe("the Java tab", () => {
  const java: Record<string, Answer> = {
    list_java_runtimes: () => [{ path: "/rt/17/bin/java", label: "Temurin 17", major: 17 }],
    java_info: () => ({ system: { major: 21 }, runtimes: [{ path: "/rt/17/bin/java", label: "Temurin 17" }] }),
  };
  async function openJava(answers: Record<string, Answer>, settings: Partial<LauncherSettings>) {
    const shell = installShellDouble(wholeAnswers({ ...quietShell, ...java, ...answers }));
    const onSaveSettings = vi.fn();
    render(
      <SettingsScreen
        settings={{ ...record, ...settings }}
        javaInstanceId="inst-1"
        appVersion="1.5.0"
        ensureSymlinkSupport={async () => true}
        onSaveSettings={onSaveSettings}
        onError={vi.fn()}
        onShowChangelog={vi.fn()}
        onUpdateInstalled={vi.fn()}
      />,
    );
    await settle();
    click(button("Java"));
    // The lists are asked two animation frames after the tab shows.
    const asked = () => ["list_java_runtimes", "java_info"].every((cmd) => shell.commands().includes(cmd));
    while (!asked()) await act(() => new Promise((done) => setTimeout(done, 5)));
    await settle();
    return { saves: () => onSaveSettings.mock.calls.map(([next]) => [next.java_policy, next.java_path]) };
  }
  const choose = (label: string) => {
    click(button("Which Java to use"));
    click([...document.querySelectorAll('[role="option"]')].find((node) => node.textContent === label)!);
  };

  it("marks a present major version, lists the system Java and saves each choice", async () => {
    const { saves } = await openJava({}, { java_policy: "auto", java_path: null });
    const seventeen = button("Java 17 ✓");
    expect(seventeen.disabled).toBe(true);
    expect(button("Java 21").disabled).toBe(false);
    expect(text()).toContain("Java 21");
    choose("System Java 21");
    choose("Temurin 17");
    choose("Custom path…");
    expect(saves()).toEqual([
      ["system", null],
      ["custom", "/rt/17/bin/java"],
      ["custom", null],
    ]);
  });

  it("a failed download says that the Java download failed, in plain words with the exact text behind them", async () => {
    const exact = "modpack error: GET http://127.0.0.1:9/v3/binary/21: Couldn't connect to server";
    await openJava({ download_java: () => { throw exact; } }, {});
    click(button("Java 21"));
    await settle();
    expect(toast).toHaveBeenCalledWith("Java 21 download failed: Couldn't reach 127.0.0.1:9", "error", exact);
  });

  it("a failure of no known form is the detail itself", async () => {
    await openJava({ download_java: () => { throw "modpack error: no JRE release for linux x64"; } }, {});
    click(button("Java 21"));
    await settle();
    expect(toast).toHaveBeenCalledWith("Java 21 download failed: no JRE release for linux x64", "error", undefined);
  });

  it("shows a custom path in its field; one of a listed runtime shows as that entry", async () => {
    await openJava({}, { java_policy: "custom", java_path: "/usr/lib/jvm/x/bin/java" });
    expect(button("Which Java to use").textContent).toBe("Custom path…");
    expect(document.querySelector<HTMLInputElement>('[aria-label="Java executable path"]')?.value).toBe("/usr/lib/jvm/x/bin/java");
    cleanup();
    await openJava({}, { java_policy: "custom", java_path: "/rt/17/bin/java" });
    expect(button("Which Java to use").textContent).toBe("Temurin 17");
    expect(document.querySelector('[aria-label="Java executable path"]')).toBeNull();
  });
});

describe("the Defaults tab", () => {
  it("saves typed commands on losing focus, only spaces as null", async () => {
    installShellDouble(wholeAnswers(quietShell));
    const onSaveSettings = vi.fn();
    render(
      <SettingsScreen
        settings={{ ...record, pre_launch_command: "gamemoderun" }}
        javaInstanceId={null}
        appVersion={null}
        ensureSymlinkSupport={async () => true}
        onSaveSettings={onSaveSettings}
        onError={vi.fn()}
        onShowChangelog={vi.fn()}
        onUpdateInstalled={vi.fn()}
      />,
    );
    await settle();
    const field = document.querySelector<HTMLInputElement>('[aria-label="Pre-launch command"]')!;
    act(() => {
      field.value = "   ";
      field.dispatchEvent(new FocusEvent("focusout", { bubbles: true }));
    });
    expect(onSaveSettings).toHaveBeenCalledTimes(1);
    expect(onSaveSettings.mock.calls[0][0].pre_launch_command).toBeNull();
  });
});
