import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Instance } from "../../src/api/types";
import { setTransport } from "../../src/ipc/channel";
import { followFeedPolls } from "../../src/store/polls";
import { testRoot } from "./root_fixture";
import { answerOf, instanceOf, settingsOf } from "./records";

const feeds = (id: string, more: Partial<Instance> = {}): Instance => instanceOf({
  id,
  name: id,
  show_playercount: true,
  playercount_url: `https://players.example.test/${id}`,
  show_news: true,
  news_url: `https://news.example.test/${id}`,
  ...more,
});

/** A player count of `online` players, as the back end answers it. */
const count = (online: number) => answerOf("get_playercount", { main: { online: true, players_online: online, players_max: 20 } });

function polled(players: () => unknown = () => count(3)) {
  const root = testRoot({ instances: [feeds("a"), feeds("b")] }, {}, {
    get_playercount: players,
    get_news: () => ({ title: "Patch notes", body: "…" }),
  });
  const polls = followFeedPolls(root.store);
  const asked = (cmd: string) => root.shell.argsOf(cmd).map((args) => args.instanceId);
  return { ...root, polls, asked };
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval", "Date"] });
});

afterEach(() => {
  vi.useRealTimers();
  setTransport(null);
});

describe("the feed polls", () => {
  it("poll at once, then the player count every 30 s and the news every 300 s", async () => {
    const { store, polls, asked } = polled();
    await vi.advanceTimersByTimeAsync(0);
    expect(asked("get_playercount")).toEqual(["a"]);
    expect(asked("get_news")).toEqual(["a"]);
    expect(store.get().players).toEqual(count(3));
    expect(store.get().news).toEqual({ title: "Patch notes", body: "…" });

    await vi.advanceTimersByTimeAsync(30_000 * 3);
    expect(asked("get_playercount")).toHaveLength(4);
    expect(asked("get_news")).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(300_000 - 90_000);
    expect(asked("get_news")).toHaveLength(2);
    polls.dispose();
  });

  it("restart on a new selection, with an immediate poll and a fresh timer", async () => {
    const { store, polls, asked } = polled();
    await vi.advanceTimersByTimeAsync(20_000);
    store.patch({ selectedId: "b" });
    await vi.advanceTimersByTimeAsync(0);
    expect(asked("get_playercount")).toEqual(["a", "b"]);
    // The old timer would have fired at 30 s; the new one fires 30 s after the switch.
    await vi.advanceTimersByTimeAsync(29_000);
    expect(asked("get_playercount")).toEqual(["a", "b"]);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(asked("get_playercount")).toEqual(["a", "b", "b"]);
    polls.dispose();
  });

  it("stop and clear their result when disabled", async () => {
    const { store, polls, asked } = polled();
    await vi.advanceTimersByTimeAsync(0);
    store.patch({ instances: [feeds("a", { show_playercount: false }), feeds("b")] });
    expect(store.get().players).toBeNull();
    expect(store.get().news).not.toBeNull();
    await vi.advanceTimersByTimeAsync(120_000);
    expect(asked("get_playercount")).toEqual(["a"]);

    // A featured instance shows no feeds while featured packs are hidden.
    store.patch({ instances: [feeds("a", { featured: true }), feeds("b")], settings: settingsOf({ show_featured: false }) });
    expect(store.get().news).toBeNull();
    polls.dispose();
  });

  it("keep the last result and raise the flag on a failure; the refresh polls once more", async () => {
    let fail = false;
    const { store, polls, asked } = polled(() => {
      if (fail) throw "timed out";
      return count(3);
    });
    await vi.advanceTimersByTimeAsync(0);
    fail = true;
    polls.refresh("players");
    await vi.advanceTimersByTimeAsync(0);
    expect(asked("get_playercount")).toHaveLength(2);
    expect(store.get().players).toEqual(count(3));
    expect(store.get().playersError).toBe(true);
    fail = false;
    await vi.advanceTimersByTimeAsync(30_000);
    expect(store.get().playersError).toBe(false);
    polls.dispose();
  });

  it("drop an answer that arrives after the selection moved on", async () => {
    const { store, polls } = polled((() => {
      let first = true;
      return () => {
        if (!first) return count(9);
        first = false;
        // Answers late: by then "b" is selected.
        return new Promise((done) => setTimeout(() => done(count(1)), 1_000));
      };
    })());
    store.patch({ selectedId: "b" });
    await vi.advanceTimersByTimeAsync(2_000);
    expect(store.get().players).toEqual(count(9));
    polls.dispose();
  });
});
