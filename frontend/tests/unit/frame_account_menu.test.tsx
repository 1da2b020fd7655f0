import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setFaceTexture } from "../../src/api/face_textures";
import type { Account, AccountStore } from "../../src/api/types";
import { initialColour, initialHue } from "../../src/chrome/account_avatar";
import {
  AccountAvatar,
  AccountButton,
  accountLine,
  shownAccount,
  type AccountButtonProps,
  type AccountStatuses,
} from "../../src/chrome/account_menu";
import { textureAddress } from "../../src/components/texture_address";
import { toast } from "../../src/components/toasts";
import { setTransport } from "../../src/ipc/channel";
import { button, cleanup, click, render, settle, type } from "./frame_render";
import { installShellDouble, type Answer } from "./shell_double";
import { accountOf } from "./records";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn() }));

const steve: Account = accountOf({ id: "s", username: "Steve", kind: "offline" });
const alex: Account = { id: "a", username: "Alex", kind: "microsoft", uuid: "0a1b2c3d-0000-4000-8000-00000000000a" };
const notch: Account = accountOf({ id: "n", username: "Notch", kind: "microsoft" });

const store = (accounts: Account[], selected: string | null = null): AccountStore => ({ accounts, selected });

function props(change: Partial<AccountButtonProps> = {}): AccountButtonProps {
  return {
    store: store([]),
    avatarVersion: 0,
    activeId: null,
    overridden: false,
    recheckSignal: 0,
    onSelect: vi.fn(),
    onRemove: vi.fn(),
    onMicrosoftLogin: vi.fn(),
    onAddOffline: vi.fn(async () => undefined),
    ...change,
  };
}

function shell(answers: Record<string, Answer>) {
  return installShellDouble(answers);
}

const buttonLines = () =>
  [...document.querySelectorAll(".account-button-text > span")].map((line) => line.textContent);

beforeEach(() => vi.mocked(toast).mockClear());

afterEach(() => {
  cleanup();
  setTransport(null);
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe("the initial's colour", () => {
  it.each([
    ["", 0],
    ["A", 65],
    // (65 × 31 + 66) mod 360
    ["AB", 281],
    ["Alex", 94],
  ])("%j has hue %i", (name, hue) => {
    expect(initialHue(name)).toBe(hue);
  });

  it("depends on the whole name, not only its first letter", () => {
    expect(initialHue("Alex")).not.toBe(initialHue("Alice"));
    expect(initialHue("Steve")).not.toBe(initialHue("Stevf"));
  });

  it("paints the square with the name's colour and its capital initial", () => {
    const { container } = render(<AccountAvatar account={accountOf({ id: "x", username: "alice" })} size={40} version={0} />);
    const square = container.querySelector<HTMLElement>(".account-avatar-initial")!;
    expect(square.textContent).toBe("A");
    expect(square.style.background).toBe(initialColour("alice").replace(/hsl\((\d+), 45%, 45%\)/, (_, h) => hslAsRgb(Number(h))));
    expect(square.style.fontSize).toBe("18px");
  });
});

/** jsdom reports colours as rgb(): the same conversion for hsl(h, 45 %, 45 %). */
function hslAsRgb(hue: number): string {
  const s = 0.45;
  const l = 0.45;
  const a = s * Math.min(l, 1 - l);
  const channel = (n: number) => {
    const k = (n + hue / 30) % 12;
    return Math.round(255 * (l - a * Math.max(-1, Math.min(k - 3, 9 - k, 1))));
  };
  return `rgb(${channel(0)}, ${channel(8)}, ${channel(4)})`;
}

describe("the avatar's picture", () => {
  class FakeImage {
    static made: FakeImage[] = [];
    crossOrigin: string | null = null;
    src = "";
    naturalWidth = 64;
    onload: (() => void) | null = null;
    onerror: (() => void) | null = null;
    constructor() {
      FakeImage.made.push(this);
    }
  }

  beforeEach(() => {
    FakeImage.made = [];
    vi.stubGlobal("Image", FakeImage);
  });

  it("loads an http face texture over https, and falls back to the avatar service when it fails", () => {
    setFaceTexture(alex.id, "http://textures.example.test/texture/abc");
    const { container } = render(<AccountAvatar account={alex} size={32} version={3} />);
    expect(container.querySelector("canvas")).not.toBeNull();
    expect(FakeImage.made[0].src).toBe("https://textures.example.test/texture/abc");
    expect(FakeImage.made[0].crossOrigin).toBe("anonymous");

    act(() => FakeImage.made[0].onerror?.());
    const head = container.querySelector("img")!;
    expect(head.getAttribute("src")).toMatch(/\/avatar\/0a1b2c3d00004000800000000000000a\/64\?v=3$/);

    // Without a working head picture either, the initial remains.
    act(() => head.dispatchEvent(new Event("error")));
    expect(container.querySelector(".account-avatar-initial")?.textContent).toBe("A");
    act(() => setFaceTexture(alex.id, null));
  });

  it("tries again after a new avatar version", () => {
    const view = render(<AccountAvatar account={alex} size={32} version={1} />);
    act(() => view.container.querySelector("img")!.dispatchEvent(new Event("error")));
    expect(view.container.querySelector("img")).toBeNull();
    view.rerender(<AccountAvatar account={alex} size={32} version={2} />);
    expect(view.container.querySelector("img")?.getAttribute("src")).toMatch(/\?v=2$/);
  });

  it.each([
    ["http://textures.example.test/a", "https://textures.example.test/a"],
    ["HTTP://textures.example.test/a?x=1", "https://textures.example.test/a?x=1"],
    ["https://textures.example.test/a", "https://textures.example.test/a"],
    ["asset://localhost/%2Fskins%2Fa.png", "asset://localhost/%2Fskins%2Fa.png"],
  ])("texture address %s is loaded as %s", (given, loaded) => {
    expect(textureAddress(given)).toBe(loaded);
  });
});

describe("the account button", () => {
  it.each<[string, Account | null, Record<string, string>, boolean, ReturnType<typeof accountLine>]>([
    ["no account", null, {}, false, "addToPlay"],
    ["an account", steve, {}, false, "manageAccounts"],
    ["an override", steve, {}, true, "instanceOverride"],
    ["an expired session", alex, { a: "needs_relogin" }, false, "reloginRequired"],
    ["an expired session under an override", alex, { a: "needs_relogin" }, true, "reloginRequired"],
    ["another account's expired session", alex, { n: "needs_relogin" }, true, "instanceOverride"],
    ["a fine session", alex, { a: "ok" }, false, "manageAccounts"],
  ])("second line with %s", (_, account, statuses, overridden, line) => {
    expect(accountLine(account, new Map(Object.entries(statuses)) as AccountStatuses, overridden)).toBe(line);
  });

  it.each([
    ["the override", "n", "s", "n"],
    ["the store's choice without an override", null, "a", "a"],
    ["the store's choice when the override is unknown", "gone", "a", "a"],
    ["the first without a choice", null, null, "s"],
  ])("shows %s", (_, activeId, selected, shown) => {
    expect(shownAccount(store([steve, alex, notch], selected), activeId)?.id).toBe(shown);
  });

  it("without accounts shows the generic icon, No account and Add one to play", () => {
    const { container } = render(<AccountButton {...props()} />);
    expect(container.querySelector(".account-avatar-none")).not.toBeNull();
    expect(buttonLines()).toEqual(["No account", "Add one to play"]);
  });

  it("asks no status of offline accounts", async () => {
    const double = shell({});
    render(<AccountButton {...props({ store: store([steve], "s") })} />);
    await settle();
    expect(double.commands()).toEqual([]);
  });

  it("shows Re-login required for an expired session even under an override", async () => {
    const double = shell({ account_status: ({ id }) => (id === "a" ? "needs_relogin" : "ok") });
    render(<AccountButton {...props({ store: store([steve, alex, notch], "s"), activeId: "a", overridden: true })} />);
    await settle();
    expect(double.argsOf("account_status")).toEqual([{ id: "a" }, { id: "n" }]);
    expect(buttonLines()).toEqual(["Alex", "Re-login required"]);
  });

  it("checks again when the root's signal rises, and keeps a failed answer out", async () => {
    const double = shell({
      account_status: ({ id }) => {
        if (id === "n") throw "network down";
        return "ok";
      },
    });
    const view = render(<AccountButton {...props({ store: store([alex, notch], "n") })} />);
    await settle();
    expect(buttonLines()).toEqual(["Notch", "Manage accounts"]);
    view.rerender(<AccountButton {...props({ store: store([alex, notch], "n"), recheckSignal: 1 })} />);
    await settle();
    expect(double.argsOf("account_status")).toHaveLength(4);
  });

  it("drops an answer of an earlier check", async () => {
    let answer: (status: string) => void = () => undefined;
    setTransport((request) => {
      if (request.cmd === "account_status") answer = (status) => window.__vexora_reply?.(request.id, true, status);
    });
    const view = render(<AccountButton {...props({ store: store([alex], "a") })} />);
    const first = answer;
    view.rerender(<AccountButton {...props({ store: store([alex], "a"), recheckSignal: 1 })} />);
    const second = answer;
    await act(async () => {
      second("ok");
      first("needs_relogin");
    });
    expect(buttonLines()).toEqual(["Alex", "Manage accounts"]);
  });
});

describe("the accounts dialog", () => {
  const open = () => click(document.querySelector(".account-button")!);
  const rows = () =>
    [...document.querySelectorAll(".accounts-row")].map((row) => row.querySelector(".accounts-row-kind")?.textContent);

  it.each([
    ["with the build's sign-in", true, ["microsoft", "offline"]],
    ["without it", false, ["offline", "microsoft"]],
  ])("offers the sign-in choices %s in the order that works first", (_, signIn, order) => {
    const given = props({ features: { microsoft_sign_in: signIn, discord_presence: true } });
    render(<AccountButton {...given} />);
    open();
    const shown = [...document.querySelectorAll(".accounts-microsoft, .accounts-offline")].map((part) =>
      part.classList.contains("accounts-microsoft") ? "microsoft" : "offline",
    );
    expect(shown).toEqual(order);
    const microsoft = document.querySelector<HTMLButtonElement>(".accounts-microsoft")!;
    expect(microsoft.disabled).toBe(!signIn);
    click(microsoft);
    expect(given.onMicrosoftLogin).toHaveBeenCalledTimes(signIn ? 1 : 0);
    expect(document.querySelector(".sign-in-unavailable")?.textContent ?? null).toBe(
      signIn ? null : "This build has no Microsoft sign-in",
    );
  });

  it("shows the empty text without accounts", () => {
    render(<AccountButton {...props()} />);
    open();
    expect(document.querySelector(".accounts-empty")?.textContent).toBe(
      "No accounts yet. Sign in with Microsoft to play online, or add an offline account below.",
    );
  });

  it("marks the override account, offers a re-login for its expired session and chooses and removes", async () => {
    shell({ account_status: ({ id }) => (id === "a" ? "needs_relogin" : "ok") });
    const given = props({ store: store([steve, alex, notch], "s"), activeId: "n", overridden: true });
    render(<AccountButton {...given} />);
    await settle();
    open();
    expect(rows()).toEqual(["Offline account", "Microsoft", "Microsoft · Set for this instance"]);
    expect(document.querySelectorAll(".accounts-row-check")).toHaveLength(1);

    click(button("Re-login"));
    expect(given.onMicrosoftLogin).toHaveBeenCalledTimes(1);
    click(document.querySelectorAll(".accounts-row-choose")[1]);
    expect(given.onSelect).toHaveBeenCalledWith("a");
    click(document.querySelectorAll<HTMLButtonElement>('button[aria-label="Sign out"]')[0]);
    expect(given.onRemove).toHaveBeenCalledWith("s");
    // Choosing keeps the dialog open.
    expect(document.querySelector(".accounts-list")).not.toBeNull();
  });

  it("adds a trimmed offline name once and clears the input even when the add fails", async () => {
    let finish: () => void = () => undefined;
    const onAddOffline = vi.fn(
      () =>
        new Promise<void>((_, reject) => {
          finish = () => reject("name taken");
        }),
    );
    render(<AccountButton {...props({ onAddOffline })} />);
    open();
    const input = document.querySelector<HTMLInputElement>(".accounts-offline-input")!;
    const add = button("Add");
    expect(add.disabled).toBe(true);
    type(input, "  ");
    expect(add.disabled).toBe(true);
    type(input, "  Herobrine ");
    click(add);
    click(add);
    expect(onAddOffline.mock.calls).toEqual([["Herobrine"]]);
    expect(add.disabled).toBe(true);
    await act(async () => finish());
    expect(input.value).toBe("");
  });

  it("rechecks the sessions with its own button, disabled while checking", async () => {
    let answer: () => void = () => undefined;
    const requests: string[] = [];
    setTransport((request) => {
      requests.push(request.cmd);
      answer = () => window.__vexora_reply?.(request.id, true, "ok");
    });
    render(<AccountButton {...props({ store: store([alex], "a") })} />);
    open();
    const recheck = button("Recheck accounts");
    expect(recheck.disabled).toBe(true);
    await act(async () => answer());
    expect(recheck.disabled).toBe(false);
    click(recheck);
    expect(requests).toEqual(["account_status", "account_status"]);
  });

  it.each([
    ["success", () => null, ["Microsoft sign-in reset - next sign-in starts fresh", "success"]],
    [
      "failure",
      () => {
        throw "cookie store locked";
      },
      ["cookie store locked", "error"],
    ],
  ])("clears the Microsoft cookies with a toast on %s", async (_, answer, shown) => {
    shell({ clear_ms_login_cookies: answer });
    render(<AccountButton {...props()} />);
    open();
    click(button("Clear Microsoft cookies"));
    await settle();
    expect(vi.mocked(toast).mock.calls).toEqual([shown]);
  });

  it("closes on Escape after the exit animation, without the root seeing the key", () => {
    vi.useFakeTimers();
    const rootKeys = vi.fn();
    window.addEventListener("keydown", rootKeys);
    render(<AccountButton {...props()} />);
    open();
    act(() => {
      document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    });
    expect(document.querySelector(".modal-overlay-out")).not.toBeNull();
    act(() => vi.advanceTimersByTime(190));
    expect(document.querySelector(".dialog-panel")).toBeNull();
    expect(rootKeys).not.toHaveBeenCalled();
    window.removeEventListener("keydown", rootKeys);
  });
});
