import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { WorldRow } from "../../src/api/worlds";
import { toast } from "../../src/components/toasts";
import { setTransport } from "../../src/ipc/channel";
import { WorldsScreen, type WorldsScreenProps } from "../../src/views/worlds";
import { renderWorldsView } from "../../src/views/worlds/worlds_view";
import { button, cleanup, click, render, settle } from "./frame_render";
import { testRoot } from "./root_fixture";
import { installShellDouble, wholeAnswers, type Answer } from "./shell_double";
import { accountOf, instanceOf } from "./records";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn(), progressToast: vi.fn(), dismissToast: vi.fn() }));

const original = Object.getOwnPropertyDescriptor(navigator, "clipboard");
const writeText = vi.fn(async (_text: string) => undefined);

beforeEach(() => {
  vi.mocked(toast).mockClear();
  writeText.mockClear();
  Object.defineProperty(navigator, "clipboard", { configurable: true, value: { writeText } });
});
afterEach(() => {
  cleanup();
  setTransport(null);
  if (original) Object.defineProperty(navigator, "clipboard", original);
  else delete (navigator as { clipboard?: unknown }).clipboard;
});

let nextInstance = 0;
/** A fresh instance per test: the world lists are kept for the whole run. */
const freshId = () => `worlds-${++nextInstance}`;

const world = (folder: string, change: Partial<WorldRow> = {}): WorldRow => ({
  folder,
  name: folder,
  icon: false,
  last_played: 0,
  game_mode: 0,
  hardcore: false,
  difficulty: 2,
  version_name: "1.21.1",
  size_bytes: 2048,
  datapack_count: 0,
  seed: null,
  seed_text: null,
  starred: false,
  ...change,
});

function mount(worlds: WorldRow[], answers: Record<string, Answer> = {}, change: Partial<WorldsScreenProps> = {}) {
  const shell = installShellDouble(wholeAnswers({ list_worlds: () => worlds, ...answers }));
  const props: WorldsScreenProps = {
    instanceId: freshId(),
    canPlay: true,
    embedded: false,
    onQuickPlay: vi.fn(),
    onRemoved: vi.fn(),
    ...change,
  };
  render(<WorldsScreen {...props} />);
  return { shell, props };
}

const cardOf = (name: string) =>
  [...document.querySelectorAll<HTMLElement>(".world-card")].find((card) => card.querySelector(".world-card-name")?.textContent === name)!;
const cardNames = () => [...document.querySelectorAll(".world-card-name")].map((entry) => entry.textContent);
const toasts = () => vi.mocked(toast).mock.calls;

describe("the seed", () => {
  it.each([
    ["a seed past 53 bits", { seed: -4172144997902289642, seed_text: "-4172144997902289642" }, "-4172144997902289642"],
    ["a seed of 0", { seed: 0, seed_text: "0" }, "0"],
  ])("%s is shown and copied exactly on the card and in the detail", async (_, seed, expected) => {
    mount([world("W", seed)]);
    await settle();

    const onCard = cardOf("W").querySelector<HTMLButtonElement>(".world-seed")!;
    expect(onCard.textContent).toBe(expected);
    click(onCard);
    await settle();
    expect(writeText).toHaveBeenLastCalledWith(expected);
    expect(toasts()).toContainEqual(["Seed copied", "success"]);
    // The copy does not open the detail.
    expect(document.querySelector(".world-detail")).toBeNull();

    click(cardOf("W").querySelector(".world-card-name")!);
    const inDetail = document.querySelector<HTMLButtonElement>(".world-detail-seed")!;
    expect(inDetail.textContent).toContain(expected);
    click(inDetail);
    await settle();
    expect(writeText).toHaveBeenCalledTimes(2);
    expect(writeText).toHaveBeenLastCalledWith(expected);
  });

  it("a world without a seed has no seed button", async () => {
    mount([world("W")]);
    await settle();
    expect(cardOf("W").querySelector(".world-seed")).toBeNull();
  });
});

describe("the cards and the detail", () => {
  it("shows an unknown mode as ? on the card and Unknown in the detail, and hardcore in place of the difficulty", async () => {
    mount([world("Odd", { game_mode: 7, difficulty: 1 }), world("Hard", { hardcore: true, difficulty: 3 })]);
    await settle();
    expect(cardOf("Odd").querySelector(".world-card-facts")!.textContent).toBe("?Easy· 1.21.1");
    expect(cardOf("Hard").querySelector(".world-card-facts")!.textContent).toBe("Survival· 1.21.1");
    expect(cardOf("Hard").querySelector(".world-hardcore-badge")?.textContent).toBe("Hardcore");

    const facts = () => Object.fromEntries([...document.querySelectorAll(".world-fact")].map((fact) => [fact.querySelector("dt")!.textContent, fact.querySelector("dd")!.textContent]));
    click(cardOf("Odd").querySelector(".world-card-name")!);
    expect(facts()).toMatchObject({ "Game mode": "Unknown", Difficulty: "Easy", Datapacks: "None" });
    vi.useFakeTimers();
    click(button("Close"));
    act(() => vi.advanceTimersByTime(200));
    vi.useRealTimers();
    expect(document.querySelector(".world-detail")).toBeNull();

    click(cardOf("Hard").querySelector(".world-card-name")!);
    expect(facts()).toMatchObject({ "Game mode": "Survival", Difficulty: "Hardcore" });
  });

  it("a star moves the world first at once and tells the back end with the plural kind", async () => {
    const { shell, props } = mount([world("Recent", { last_played: 200 }), world("Older", { last_played: 100 })], { toggle_star: () => null });
    await settle();
    expect(cardNames()).toEqual(["Recent", "Older"]);
    click(cardOf("Older").querySelector(".star-btn")!);
    expect(cardNames()).toEqual(["Older", "Recent"]);
    await settle();
    expect(shell.argsOf("toggle_star")).toEqual([{ instanceId: props.instanceId, kind: "worlds", key: "Older" }]);
    // The toggle appears with the first star.
    click(button("Starred"));
    expect(cardNames()).toEqual(["Older"]);
  });

  it("a failed star reloads the list", async () => {
    const { shell } = mount([world("W")], {
      toggle_star: () => {
        throw "disk full";
      },
    });
    await settle();
    click(cardOf("W").querySelector(".star-btn")!);
    await settle();
    expect(shell.commands().filter((cmd) => cmd === "list_worlds")).toHaveLength(2);
    expect(cardOf("W").querySelector(".star-btn")!.getAttribute("aria-pressed")).toBe("false");
  });

  it("a failed list shows the empty text", async () => {
    mount([], {
      list_worlds: () => {
        throw "unreadable";
      },
    });
    await settle();
    expect(document.body.textContent).toContain("No worlds yet - create one in-game and it'll show up here.");
  });
});

describe("the hand-over", () => {
  async function deleteThroughRoot(target: { kind: "world"; folder: string } | { kind: "server"; ip: string }) {
    const root = testRoot({ instances: [instanceOf({ id: "a", name: "Pack A", auto_join: target })] }, {}, {
      list_worlds: () => [world("Home"), world("Other")],
      delete_world: () => null,
      update_instance: () => null,
    });
    root.store.patch({ accounts: { accounts: [accountOf({ id: "acc" })], selected: "acc" } });
    render(<>{renderWorldsView({ state: root.store.get(), actions: root.actions, embedded: false, polls: null })}</>);
    await settle();
    click(cardOf("Home").querySelector(".world-more")!);
    click(button("Delete world"));
    click(button("Delete"));
    await settle();
    return root;
  }

  it.each([
    ["names the deleted world", { kind: "world" as const, folder: "Home" }, [{ instance: { id: "a", name: "Pack A", auto_join: null } }]],
    ["names another world", { kind: "world" as const, folder: "Other" }, []],
    ["names a server", { kind: "server" as const, ip: "Home" }, []],
  ])("the instance's quick-play target %s", async (_, target, saved) => {
    const root = await deleteThroughRoot(target);
    expect(root.shell.argsOf("delete_world")).toEqual([{ instanceId: "a", folder: "Home" }]);
    expect(root.shell.argsOf("update_instance")).toEqual(saved);
    expect(cardNames()).toEqual(["Other"]);
    expect(toasts()).toContainEqual(["Deleted “Home”", "success"]);
  });

  it("plays straight into a world", async () => {
    const root = testRoot({}, {}, { list_worlds: () => [world("Home")] });
    root.store.patch({ accounts: { accounts: [accountOf({ id: "acc" })], selected: "acc" } });
    render(<>{renderWorldsView({ state: root.store.get(), actions: root.actions, embedded: false, polls: null })}</>);
    await settle();
    click(cardOf("Home").querySelector(".btn-primary")!);
    await settle();
    expect(root.shell.argsOf("launch")).toEqual([{ instanceId: "a", quickPlay: { kind: "world", folder: "Home" } }]);
  });

  it("a failed deletion keeps the world and shows the back end's text", async () => {
    const { props } = mount([world("Home")], {
      delete_world: () => {
        throw "invalid world folder";
      },
    });
    await settle();
    click(cardOf("Home").querySelector(".world-more")!);
    click(button("Delete world"));
    click(button("Delete"));
    await settle();
    expect(cardNames()).toEqual(["Home"]);
    expect(props.onRemoved).not.toHaveBeenCalled();
    expect(toasts()).toContainEqual(["invalid world folder", "error"]);
  });
});
