import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { PlayerCount } from "../../src/api/commands.generated";
import type { Instance, PackShare, PackSource } from "../../src/api/types";
import { receiveReply, setTransport } from "../../src/ipc/channel";
import { AutoJoinChip } from "../../src/views/play/auto_join_chip";
import { CardColumns } from "../../src/views/play/card_columns";
import { NewsCard, ServerCard } from "../../src/views/play/feed_cards";
import type { PlayScreenProps } from "../../src/views/play/play_props";
import { PlayScreen } from "../../src/views/play/play_screen";
import { click, mount, unmountAll } from "./widgets_render";
import { instanceOf, modStatusOf, offShape, partOf, settingsOf } from "./records";
import { wholeAnswer } from "./shell_double";

const vanilla = instanceOf({ id: "a", name: "Alpha", loader: "fabric", minecraft_version: "1.21.1", pack: { kind: "none" } });

function props(change: Partial<PlayScreenProps> = {}): PlayScreenProps {
  return {
    instance: vanilla,
    busy: false,
    running: false,
    progress: null,
    canPlay: true,
    modStatus: null,
    locked: true,
    notInstalled: false,
    showPlaytime: true,
    playtimeHours: false,
    featuredEnabled: true,
    players: null,
    playersError: false,
    playerCountAddress: "",
    news: null,
    newsError: false,
    onPlay: vi.fn(),
    onUpdate: vi.fn(),
    onStop: vi.fn(),
    onCancel: vi.fn(),
    onSaveInstance: vi.fn(),
    launcherSettings: settingsOf({}),
    overrideAccount: null,
    compact: false,
    ...change,
  };
}

const playButton = (container: HTMLElement) => container.querySelector<HTMLButtonElement>(".play-button")!;

afterEach(() => {
  unmountAll();
  setTransport(null);
  localStorage.clear();
});

describe("PlayScreen", () => {
  it("shows only the loading line without an instance", () => {
    const { container } = mount(<PlayScreen {...props({ instance: null })} />);
    expect(container.textContent).toBe("Loading instance…");
  });

  const packwiz: Instance = { ...vanilla, pack: partOf<PackSource>({ kind: "packwiz", url: "https://p/pack.toml" }) };
  it.each([
    ["PLAY", {}, "PLAY", false],
    ["Play & Join", { instance: { ...vanilla, auto_join: { kind: "server" as const, ip: "mc.example" } } }, "Play & Join", false],
    ["INSTALL", { notInstalled: true }, "INSTALL", false],
    ["UPDATE", { instance: packwiz, modStatus: modStatusOf({ installed_version: "1", update_available: true }) }, "UPDATE", false],
    [
      "PLAY for an unlocked pack",
      { instance: packwiz, locked: false, modStatus: modStatusOf({ installed_version: "1", update_available: true }) },
      "PLAY",
      false,
    ],
    ["disabled without an account", { canPlay: false }, "PLAY", true],
    ["running, stoppable without an account", { running: true, canPlay: false }, "Game running", false],
    ["busy with the stage", { busy: true, progress: { instance_id: "a", stage: "installing_loader" as const, message: "", current: 0, total: 0 } }, "Installing Fabric…", false],
  ])("the button: %s", (_, change, label, disabled) => {
    const { container } = mount(<PlayScreen {...props(change)} />);
    expect(playButton(container).textContent).toBe(label);
    expect(playButton(container).disabled).toBe(disabled);
  });

  it("plays with the auto-join target, stops while running, and hints at signing in", () => {
    const onPlay = vi.fn();
    const target = { kind: "world" as const, folder: "New World" };
    const { container, rerender } = mount(<PlayScreen {...props({ onPlay, instance: { ...vanilla, auto_join: target } })} />);
    click(playButton(container));
    expect(onPlay).toHaveBeenCalledWith(target);

    const onStop = vi.fn();
    rerender(<PlayScreen {...props({ running: true, canPlay: false, onStop })} />);
    click(playButton(container));
    expect(onStop).toHaveBeenCalledOnce();
    expect(container.textContent).toContain("Sign in with Microsoft to start playing.");
  });

  it("says the exit code of a crash in both layouts, and not while the game runs again", () => {
    for (const compact of [false, true]) {
      const { container, rerender } = mount(<PlayScreen {...props({ compact, exitCode: 7 })} />);
      expect(container.querySelector(".play-exit")?.textContent).toBe("The game exited with code 7");
      rerender(<PlayScreen {...props({ compact, exitCode: 7, running: true })} />);
      expect(container.querySelector(".play-exit")).toBeNull();
    }
  });

  it("says a stopped game was stopped, in a neutral line, in both layouts", () => {
    for (const compact of [false, true]) {
      const { container, rerender } = mount(<PlayScreen {...props({ compact, stopped: true })} />);
      const line = container.querySelector(".play-exit");
      expect(line?.textContent).toBe("Game stopped");
      expect(line?.classList.contains("text-danger")).toBe(false);
      rerender(<PlayScreen {...props({ compact, stopped: true, running: true })} />);
      expect(container.querySelector(".play-exit")).toBeNull();
    }
  });

  it("shows the progress panel with its percentage, and 40 % without a total", () => {
    const busy = { busy: true, progress: { instance_id: "a", stage: "downloading" as const, message: "assets", current: 30, total: 40 } };
    const { container, rerender } = mount(<PlayScreen {...props(busy)} />);
    const panel = () => container.querySelector<HTMLElement>("[data-testid=progress-panel]")!;
    expect(panel().textContent).toBe("Downloadingassets75%");
    expect(panel().querySelector<HTMLElement>(".play-progress-fill")!.style.width).toBe("75%");
    rerender(<PlayScreen {...props({ ...busy, progress: { ...busy.progress, total: 0 } })} />);
    expect(panel().textContent).toBe("Downloadingassets");
    expect(panel().querySelector<HTMLElement>(".play-progress-fill")!.style.width).toBe("40%");
  });

  it("shows the notices by lock and share state", () => {
    const update = modStatusOf({ installed_version: "1", latest_version: "2", update_available: true });
    const { container, rerender } = mount(<PlayScreen {...props({ instance: packwiz, modStatus: update })} />);
    expect(container.textContent).toContain("Modpack update available - v2");
    rerender(<PlayScreen {...props({ instance: packwiz, modStatus: update, locked: false })} />);
    expect(container.textContent).toContain("Update available - lock the modpack to install it.");
    rerender(<PlayScreen {...props({ instance: { ...packwiz, share: offShape<PackShare>({ repo: "r" }) }, modStatus: update, locked: false })} />);
    expect(container.textContent).toContain("Your local copy differs from the published pack");
  });

  it("offers a pack's missing files with Retry and PLAY, never an update for them; a v-version reads with one v", () => {
    const modrinth: Instance = { ...vanilla, pack: { kind: "modrinth", project_id: "p", version_id: "v1.0" } };
    const missing = modStatusOf({ installed_version: "v1.0", latest_version: "v1.0", update_available: true, complete: false, failed: ["mods/a.jar"] });
    const onRetryMissing = vi.fn();
    for (const compact of [false, true]) {
      const { container, rerender } = mount(<PlayScreen {...props({ instance: modrinth, modStatus: missing, compact, onRetryMissing })} />);
      const notice = container.querySelector(".play-notice-missing")!;
      expect(notice.textContent).toContain("1 file of this pack is missing");
      expect(container.textContent).not.toContain("update available");
      expect(playButton(container).textContent).toBe("PLAY");
      click([...notice.querySelectorAll("button")].find((button) => button.textContent === "Retry")!);
      expect(onRetryMissing).toHaveBeenCalled();
      // A newer version is an update again, its files no longer counted as missing.
      rerender(<PlayScreen {...props({ instance: modrinth, modStatus: { ...missing, latest_version: "v1.1" }, compact })} />);
      expect(container.querySelector(".play-notice-missing")).toBeNull();
      expect(container.textContent).toContain("Modpack update available - v1.1");
      expect(container.textContent).not.toContain("vv");
      expect(playButton(container).textContent).toBe("UPDATE");
      unmountAll();
    }
  });

  it("fills in the stage's loader label and the cards of a featured instance only while featured packs show", () => {
    const featured: Instance = {
      ...vanilla,
      featured: true,
      show_news: true,
      news_url: "https://n",
      show_playercount: true,
      playercount_url: "mc.example",
    };
    const { container, rerender } = mount(<PlayScreen {...props({ instance: featured })} />);
    expect(container.querySelector(".server-card")).not.toBeNull();
    expect(container.querySelector(".news-card")).not.toBeNull();
    rerender(<PlayScreen {...props({ instance: featured, featuredEnabled: false })} />);
    expect(container.querySelector(".server-card")).toBeNull();
    expect(container.querySelector(".news-card")).toBeNull();
  });

  it("takes the column width from storage, else by the pinned quick settings", () => {
    const column = (container: HTMLElement) => container.querySelector<HTMLElement>(".play-column")!.style.width;
    const pinned = { ...vanilla, pinned_settings: ["notes"] };
    localStorage.setItem("lx-play-sidebar-w", "561");
    expect(column(mount(<PlayScreen {...props({ instance: pinned })} />).container)).toBe("300px");
    localStorage.setItem("lx-play-sidebar-w", "400");
    expect(column(mount(<PlayScreen {...props({ instance: pinned })} />).container)).toBe("400px");
    localStorage.setItem("lx-play-sidebar-w", "239");
    expect(column(mount(<PlayScreen {...props()} />).container)).toBe("248px");
  });

  it("drags the column wider to the left, within bounds, and stores the width", () => {
    const { container } = mount(<PlayScreen {...props()} />);
    const handle = container.querySelector(".play-resize")!;
    const at = (type: string, target: EventTarget, x: number) =>
      act(() => {
        target.dispatchEvent(new MouseEvent(type, { bubbles: true, clientX: x }));
      });
    // jsdom measures nothing, so the drag starts from the smallest width.
    at("pointerdown", handle, 500);
    at("pointermove", window, 400);
    expect(container.querySelector<HTMLElement>(".play-column")!.style.width).toBe("340px");
    at("pointermove", window, -1000);
    at("pointerup", window, -1000);
    expect(localStorage.getItem("lx-play-sidebar-w")).toBe("560");
    at("pointermove", window, 500);
    expect(container.querySelector<HTMLElement>(".play-column")!.style.width).toBe("560px");
  });

  it("lays out the compact layout's stat tiles and leaves out the playtime chip", () => {
    const { container } = mount(
      <PlayScreen {...props({ compact: true, instance: { ...vanilla, playtime_seconds: 5400, last_played: null } })} />,
    );
    const tiles = [...container.querySelectorAll(".stat-tile")].map((tile) => tile.textContent);
    expect(tiles).toEqual(["Playtime1h 30m", "Pack—", "VersionFabric 1.21.1", "Last played—"]);
    expect(container.textContent).not.toContain("1h 30m played");
    expect(playButton(container).className).toContain("play-button-md");
  });
});

describe("CardColumns", () => {
  it("numbers only the cards that are present", () => {
    const { container } = mount(
      <CardColumns>
        <i>0</i>
        {false}
        <i>1</i>
        <i>2</i>
        {null}
      </CardColumns>,
    );
    expect([...container.querySelectorAll(".card-column")].map((column) => column.textContent)).toEqual(["02", "1"]);
  });
});

describe("ServerCard and NewsCard", () => {
  it.each([
    [null, false, "…", "Checking status…"],
    [null, true, "Unavailable", "Status unavailable"],
    [{ main: { online: false } }, true, "Offline", "Server offline"],
    [{ main: { online: true, players_online: 12, players_max: 100 }, queue: { online: true, players_online: 3 } }, false, "Online", "12/100 online3 in queue"],
  ])("server data %o with error %s", (data, error, pill, lines) => {
    const { container } = mount(<ServerCard address="mc.example:25565" data={data && offShape<PlayerCount>(data)} error={error} />);
    expect(container.querySelector(".status-pill")!.textContent).toBe(pill);
    expect(container.querySelector(".server-address")!.getAttribute("title")).toBe("mc.example:25565");
    expect(container.textContent).toContain(lines);
  });

  it.each([
    [null, false, "Loading news…"],
    [{ title: "", body: "" }, false, "Loading news…"],
    [null, true, "News unavailable right now."],
    [{ title: "Patch", body: "line 1\nline 2" }, true, "Patchline 1\nline 2"],
  ])("news %o with error %s", (news, error, text) => {
    const { container } = mount(<NewsCard news={news} error={error} />);
    expect(container.textContent).toBe(`Latest news${text}`);
  });

  it("spins the refresh button until 400 ms after the refresh settles, also after a failure", async () => {
    vi.useFakeTimers();
    try {
      let settle: (value?: unknown) => void = () => undefined;
      const onRefresh = vi.fn(() => new Promise((_, reject) => (settle = reject)));
      const { container } = mount(<NewsCard news={null} error={false} onRefresh={onRefresh} />);
      const button = container.querySelector<HTMLButtonElement>(".card-refresh")!;
      click(button);
      click(button);
      expect(onRefresh).toHaveBeenCalledOnce();
      await act(async () => settle());
      act(() => vi.advanceTimersByTime(399));
      expect(button.className).toContain("card-refresh-on");
      act(() => vi.advanceTimersByTime(1));
      expect(button.className).not.toContain("card-refresh-on");
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("AutoJoinChip", () => {
  it("names the server from the list, and drops a late answer for an earlier target", async () => {
    const answers: ((list: unknown) => void)[] = [];
    // Answers held back until the test releases them, in any order.
    setTransport((request) => {
      answers.push((list) => receiveReply(request.id, true, wholeAnswer(request.cmd, list)));
    });

    const { container, rerender } = mount(<AutoJoinChip instanceId="a" autoJoin={{ kind: "server", ip: "old.example" }} />);
    expect(container.textContent).toBe("Server: old.example");
    rerender(<AutoJoinChip instanceId="a" autoJoin={{ kind: "server", ip: "new.example" }} />);
    await act(async () => answers[1]([{ ip: "new.example", name: "New Realm" }]));
    expect(container.textContent).toBe("Server: New Realm");
    await act(async () => answers[0]([{ ip: "old.example", name: "Old Realm" }]));
    expect(container.textContent).toBe("Server: New Realm");
  });
});
