import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ToastStack } from "../../src/components/toasts";
import type { PackShare } from "../../src/api/commands.generated";
import { ShareDialog } from "../../src/dialogs/share/share_dialog";
import { emptyParams } from "../../src/dialogs/share/share_params";
import { receiveEvent, receiveReply, setTransport, type ShellRequest } from "../../src/ipc/channel";
import { click, mount, typeText, unmountAll } from "./widgets_render";
import { button as buttonNamed } from "./frame_render";
import { payloadOf, shareOf } from "./records";
import { wholeAnswer } from "./shell_double";

type Answer = (args: Record<string, unknown>) => unknown;

/** The shell, answering from a table one microtask later; `hold` keeps a command's answer back. */
function installShell(answers: Record<string, Answer>) {
  const requests: ShellRequest[] = [];
  const held = new Map<string, (() => void)[]>();
  const holding = new Set<string>();
  const reply = (request: ShellRequest) => {
    try {
      const answer = answers[request.cmd];
      if (!answer) throw `no answer for ${request.cmd}`;
      receiveReply(request.id, true, wholeAnswer(request.cmd, answer(request.args)) ?? null);
    } catch (failure) {
      receiveReply(request.id, false, String(failure));
    }
  };
  setTransport((request) => {
    requests.push(request);
    if (holding.has(request.cmd)) held.set(request.cmd, [...(held.get(request.cmd) ?? []), () => reply(request)]);
    else queueMicrotask(() => reply(request));
  });
  return {
    commands: () => requests.map((request) => request.cmd),
    argsOf: (cmd: string) => requests.filter((request) => request.cmd === cmd).map((request) => request.args),
    hold: (cmd: string) => holding.add(cmd),
    release: (cmd: string) => {
      holding.delete(cmd);
      for (const send of held.get(cmd) ?? []) send();
      held.delete(cmd);
    },
  };
}

const liveShare = shareOf({
  provider: "github",
  config_id: "cfg-share",
  incomplete: false,
  repo_url: "https://github.com/alex/pack",
  repo_owner: "alex",
  repo_name: "pack",
  pack_url: "https://raw.example/pack.toml",
  last_published: null,
  published_version: "3",
});

const tree = {
  mods: [{ path: "mods/a.jar", name: "Alpha", filename: "a.jar", category: "mods", side: "both", source: "local", project_id: null, version_id: null, enabled: true }],
  files: [],
};

let shell: ReturnType<typeof installShell>;
let answers: Record<string, Answer>;

beforeEach(() => {
  localStorage.clear();
  answers = {
    forge_token_present: () => true,
    list_export_configs: () => [],
    export_tree: () => tree,
    save_export_config: ({ config }) => ({ ...(config as object), id: "cfg-new" }),
    share_link: () => "vexorane://pack/abc",
    share_pending_changes: () => false,
    share_params: () => ({ ...emptyParams, author: "Alex", min_memory_mb: 2048 }),
    unsup_public_key: () => "KEY",
    publish_pack: () => ({ needs_confirm: false, embedded: [], share: liveShare }),
    cancel_op: () => null,
    share_diff: () => [
      { path: "mods/z.jar", status: "removed" },
      { path: "mods/b.jar", status: "added" },
      { path: "config/c.toml", status: "modified" },
    ],
    set_share_params: () => null,
    share_repo_info: () => ({ size_kb: 2048, file_count: 12, private: false, pushed_at: null, stargazers: 3, forks: 1 }),
  };
  shell = installShell(new Proxy({}, { get: (_, cmd: string) => answers[cmd] }) as Record<string, Answer>);
});

afterEach(() => {
  unmountAll();
  setTransport(null);
  vi.useRealTimers();
});

const settle = () =>
  act(async () => {
    for (let round = 0; round < 12; round++) await Promise.resolve();
  });

const hasButton = (name: string) => [...document.querySelectorAll("button")].some((entry) => entry.textContent?.trim() === name);
const text = () => document.body.textContent ?? "";
const toasts = () => [...document.querySelectorAll(".toast")].map((entry) => entry.textContent ?? "");

async function open(share: PackShare | null = null) {
  const onChanged = vi.fn();
  const onClose = vi.fn();
  mount(
    <>
      <ToastStack />
      <ShareDialog instance={{ id: "i1", name: "My Pack", share }} onChanged={onChanged} onClose={onClose} />
    </>,
  );
  await settle();
  return { onChanged, onClose };
}

describe("ShareDialog", () => {
  it("shows only the content editor and \"Finish publishing\" for an unfinished share", async () => {
    await open({ ...liveShare, incomplete: true });
    expect(text()).toContain("Setup didn't finish");
    expect(text()).toContain("What to share");
    expect(hasButton("Finish publishing")).toBe(true);
    expect(hasButton("Details")).toBe(false);
    expect(hasButton("Sync from shared")).toBe(false);
  });

  it("saves the configuration before publishing, asks to confirm embedded mods, then publishes anyway", async () => {
    let calls = 0;
    answers.publish_pack = () =>
      ++calls === 1 ? { needs_confirm: true, embedded: ["Secret Mod"], share: null } : { needs_confirm: false, embedded: [], share: liveShare };
    const { onChanged } = await open();
    click(buttonNamed("Share with friends"));
    await settle();
    expect(shell.commands().filter((cmd) => cmd === "save_export_config" || cmd === "publish_pack")).toEqual(["save_export_config", "publish_pack"]);
    expect(shell.argsOf("save_export_config")[0].config).toMatchObject({ id: "", name: "My Pack (shared)", selection: { mods: ["mods/a.jar"] } });
    expect(shell.argsOf("publish_pack")[0]).toEqual({ instanceId: "i1", configId: "cfg-new", confirmEmbedded: false, provider: "github" });
    expect(text()).toContain("Some mods will be uploaded publicly");
    expect(text()).toContain("Secret Mod");

    click(buttonNamed("Publish anyway"));
    await settle();
    // The second save names the configuration the first one made.
    expect(shell.argsOf("save_export_config")[1].config).toMatchObject({ id: "cfg-new" });
    expect(shell.argsOf("publish_pack")[1]).toMatchObject({ confirmEmbedded: true });
    expect(onChanged).toHaveBeenCalled();
    expect(toasts()).toContain("Modpack published");
    expect(text()).toContain("Live and shareable");
    expect(localStorage.getItem("sharediff:i1")).toBe("[]");
  });

  it("a cancel asked for before the answer ends in \"Publishing cancelled\"", async () => {
    shell.hold("publish_pack");
    await open(liveShare);
    click(buttonNamed("Publish update"));
    await settle();
    act(() => receiveEvent("publish://progress", payloadOf("publish://progress", { stage: "upload", done_bytes: 1024, total_bytes: 4096 })));
    await settle();
    expect(text()).toContain("1 KB / 4 KB");
    click(buttonNamed("Cancel"));
    expect(shell.argsOf("cancel_op")).toEqual([{ instanceId: "i1" }]);
    shell.release("publish_pack");
    await settle();
    expect(toasts()).toContain("Publishing cancelled");
    expect(toasts()).not.toContain("Modpack published");
    expect(hasButton("Publish update")).toBe(true);
  });

  it("an expired key sends the dialog back to its connect view with an empty token", async () => {
    answers.publish_pack = () => {
      throw "GitHub answered 401: Bad credentials";
    };
    await open(liveShare);
    click(buttonNamed("Publish update"));
    await settle();
    expect(text()).toContain("Connect GitHub to share");
    expect(toasts().some((entry) => entry.includes("Your GitHub access key has expired"))).toBe(true);
    const field = document.querySelector<HTMLInputElement>('input[type="password"]')!;
    expect(field.value).toBe("");
    expect(buttonNamed("Connect").disabled).toBe(true);
    typeText(field, "  ghp_new  ");
    answers.forge_connect = () => "alex";
    click(buttonNamed("Connect"));
    await settle();
    expect(shell.argsOf("forge_connect")).toEqual([{ provider: "github", token: "ghp_new", remember: true }]);
    expect(toasts()).toContain("Connected as alex");
    expect(text()).toContain("Live and shareable");
  });

  it("restarts the 500 ms pending-changes timer with each edit and clears it on close", async () => {
    vi.useFakeTimers();
    await open(liveShare);
    const asked = () => shell.argsOf("share_pending_changes").length;
    const before = asked();
    const toggle = () => click(document.querySelector(".export-mod-main")!);
    toggle();
    expect(text()).toContain("You've changed this modpack since the last publish.");
    act(() => vi.advanceTimersByTime(300));
    toggle();
    act(() => vi.advanceTimersByTime(499));
    await settle();
    expect(asked()).toBe(before);
    act(() => vi.advanceTimersByTime(1));
    await settle();
    expect(asked()).toBe(before + 1);
    expect(shell.argsOf("save_export_config").at(-1)?.config).toMatchObject({ id: "cfg-share" });

    toggle();
    unmountAll();
    act(() => vi.advanceTimersByTime(1000));
    await settle();
    expect(asked()).toBe(before + 1);
  });

  it("the Changes tab saves the configuration first, orders the entries and keeps a copy", async () => {
    await open(liveShare);
    click(buttonNamed("Changes"));
    await settle();
    const order = shell.commands().filter((cmd) => cmd === "save_export_config" || cmd === "share_diff");
    expect(order).toEqual(["save_export_config", "share_diff"]);
    expect([...document.querySelectorAll(".share-diff-entry")].map((entry) => entry.getAttribute("data-status"))).toEqual([
      "added",
      "modified",
      "removed",
    ]);
    expect(JSON.parse(localStorage.getItem("sharediff:i1")!)).toHaveLength(3);
  });

  it("shows the stored difference at once when it opens", async () => {
    localStorage.setItem("sharediff:i1", JSON.stringify([]));
    shell.hold("share_diff");
    await open(liveShare);
    click(buttonNamed("Changes"));
    await settle();
    expect(text()).toContain("Up to date");
  });

  it("the Details tab saves only changed settings, an emptied memory field as null", async () => {
    const { onChanged } = await open(liveShare);
    click(buttonNamed("Details"));
    await settle();
    expect(text()).toContain("2.0 MB");
    expect(buttonNamed("Save settings").disabled).toBe(true);
    const min = document.querySelector<HTMLInputElement>('input[aria-label="Min RAM (MB)"]')!;
    act(() => min.focus());
    typeText(min, "");
    act(() => min.blur());
    expect(buttonNamed("Save settings").disabled).toBe(false);
    click(buttonNamed("Save settings"));
    await settle();
    expect(shell.argsOf("set_share_params")[0].params).toMatchObject({ author: "Alex", min_memory_mb: null });
    expect(onChanged).toHaveBeenCalled();
    expect(toasts()).toContain("Modpack settings saved");
    expect(buttonNamed("Save settings").disabled).toBe(true);
  });
});
