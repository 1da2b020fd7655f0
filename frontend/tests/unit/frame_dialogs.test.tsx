import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { AccountOverrideConfirm, overrideAccountName } from "../../src/dialogs/account_override";
import { MicrosoftLoginDialog } from "../../src/dialogs/microsoft_login";
import type { MsLoginState } from "../../src/store/dialog_states";
import { FrameDialog } from "../../src/components/frame_dialog";
import { RestartPrompt } from "../../src/dialogs/restart_prompt";
import { setTransport } from "../../src/ipc/channel";
import { button, cleanup, click, press, render, settle } from "./frame_render";
import { installShellDouble } from "./shell_double";
import { accountOf } from "./records";

afterEach(() => {
  cleanup();
  setTransport(null);
  vi.useRealTimers();
});

const dialogText = () => document.querySelector('[role="dialog"]')?.textContent ?? "";

describe("the Microsoft sign-in dialog", () => {
  const code: MsLoginState = {
    status: "code",
    user_code: "ABCD-1234",
    verification_uri: "https://login.example.test/device",
    message: "Go to the address and enter the code",
  };

  it.each<[string, MsLoginState, string[], string[]]>([
    ["starting", { status: "starting" }, ["Sign in with Microsoft", "Opening Microsoft sign-in…"], ["Verification code:"]],
    [
      "code",
      code,
      [
        "A sign-in window has opened. Finish logging in there - the launcher will pick it up automatically.",
        "Verification code:",
        "ABCD-1234",
      ],
      ["Go to the address", "Opening"],
    ],
    ["error", { status: "error", message: "XSTS: this account has no game" }, ["XSTS: this account has no game"], ["Opening", "Verification"]],
  ])("in the %s state", (status, state, shown, absent) => {
    render(<MicrosoftLoginDialog state={state} onClose={vi.fn()} />);
    for (const text of shown) expect(dialogText()).toContain(text);
    for (const text of absent) expect(dialogText()).not.toContain(text);
    expect(document.querySelector(".spin") !== null).toBe(status !== "error");
    expect(document.querySelector('[role="alert"]') !== null).toBe(status === "error");
  });

  it("opens a sign-in failure of no known form with a sentence, the exact text behind the expand", () => {
    const exact = 'authentication failed: Unknown("AADSTS50059: tenant not found")';
    render(<MicrosoftLoginDialog state={{ status: "error", message: exact }} onClose={vi.fn()} />);
    expect(dialogText()).toContain("The Microsoft sign-in failed");
    expect(dialogText()).not.toContain("AADSTS50059");
    click(button("The Microsoft sign-in failed"));
    expect(dialogText()).toContain(exact);
  });

  it("copies the code and opens the verification address", async () => {
    const writeText = vi.fn(async () => undefined);
    vi.stubGlobal("navigator", { ...navigator, clipboard: { writeText } });
    const shell = installShellDouble({ "plugin:opener|open_url": () => null });
    render(<MicrosoftLoginDialog state={code} onClose={vi.fn()} />);
    click(document.querySelector(".ms-login-code")!);
    await settle();
    expect(writeText).toHaveBeenCalledWith("ABCD-1234");
    click(button("login.example.test/device"));
    expect(shell.argsOf("plugin:opener|open_url")).toEqual([{ url: "https://login.example.test/device" }]);
    vi.unstubAllGlobals();
  });

  it("ignores Escape and the backdrop, and clears the state after the exit animation", () => {
    vi.useFakeTimers();
    const onClose = vi.fn();
    render(<MicrosoftLoginDialog state={{ status: "error", message: "failed" }} onClose={onClose} />);
    press("Escape");
    act(() => {
      document.querySelector(".dialog-backdrop")!.dispatchEvent(new MouseEvent("mousedown", { bubbles: true }));
    });
    act(() => vi.advanceTimersByTime(1000));
    expect(onClose).not.toHaveBeenCalled();

    // The footer's Close and the corner's close button are the same action, run once.
    for (const close of document.querySelectorAll<HTMLButtonElement>('[role="dialog"] button')) click(close);
    expect(document.querySelector(".modal-overlay-out")).not.toBeNull();
    act(() => vi.advanceTimersByTime(190));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe("the account override confirmation", () => {
  const store = { accounts: [accountOf({ id: "a", username: "Alex" }), accountOf({ id: "b" })], selected: "a" };

  it.each([
    ["a", "Alex"],
    ["b", "b"],
    ["gone", "gone"],
  ])("names account %s %s", (id, name) => {
    expect(overrideAccountName(store, id)).toBe(name);
  });

  it("asks with both names and confirms after the exit animation", () => {
    vi.useFakeTimers();
    const onConfirm = vi.fn();
    const onCancel = vi.fn();
    render(<AccountOverrideConfirm instanceName="Skyblock" accountName="gone-id" onConfirm={onConfirm} onCancel={onCancel} />);
    expect(dialogText()).toContain("Change account?");
    expect(dialogText()).toContain(
      '"Skyblock" is set to always use a specific account. Switching to "gone-id" will turn off that override for this instance.',
    );
    click(button("Switch & remove override"));
    // A later Escape does not turn the answer into a cancel.
    press("Escape");
    expect(onConfirm).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(190));
    expect(onConfirm).toHaveBeenCalledTimes(1);
    expect(onCancel).not.toHaveBeenCalled();
  });

  it.each([
    ["Escape", () => press("Escape")],
    [
      "the backdrop",
      () =>
        act(() => {
          document.querySelector(".dialog-backdrop")!.dispatchEvent(new MouseEvent("mousedown", { bubbles: true }));
        }),
    ],
    ["Cancel", () => click(button("Cancel"))],
  ])("cancels on %s", (_, cancel) => {
    vi.useFakeTimers();
    const onConfirm = vi.fn();
    const onCancel = vi.fn();
    render(<AccountOverrideConfirm instanceName="Skyblock" accountName="Alex" onConfirm={onConfirm} onCancel={onCancel} />);
    cancel();
    act(() => vi.advanceTimersByTime(190));
    expect(onCancel).toHaveBeenCalledTimes(1);
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it("leaves a mouse-down inside the panel alone", () => {
    vi.useFakeTimers();
    const onCancel = vi.fn();
    render(<AccountOverrideConfirm instanceName="Skyblock" accountName="Alex" onConfirm={vi.fn()} onCancel={onCancel} />);
    act(() => {
      document.querySelector('[role="dialog"]')!.dispatchEvent(new MouseEvent("mousedown", { bubbles: true }));
    });
    act(() => vi.advanceTimersByTime(1000));
    expect(onCancel).not.toHaveBeenCalled();
  });
});

describe("the frame of a dialog the player has changed", () => {
  const pressBackdrop = () =>
    act(() => {
      document.querySelector(".dialog-backdrop")!.dispatchEvent(new MouseEvent("mousedown", { bubbles: true }));
    });

  it.each([
    ["typed into a field", false, () => act(() => void document.querySelector("input")!.dispatchEvent(new Event("input", { bubbles: true })))],
    ["told by the dialog", true, () => undefined],
  ])("stays on a backdrop press once %s, and Escape still closes it", (_, changed, change) => {
    const onDismiss = vi.fn();
    render(
      <FrameDialog closing={false} onDismiss={onDismiss} labelledBy="t" width={300} changed={changed}>
        <input aria-label="Name" />
      </FrameDialog>,
    );
    change();
    pressBackdrop();
    expect(onDismiss).not.toHaveBeenCalled();
    press("Escape");
    expect(onDismiss).toHaveBeenCalledTimes(1);
  });

  it("closes on a backdrop press while nothing was changed", () => {
    const onDismiss = vi.fn();
    render(
      <FrameDialog closing={false} onDismiss={onDismiss} labelledBy="t" width={300}>
        <input aria-label="Name" />
      </FrameDialog>,
    );
    pressBackdrop();
    expect(onDismiss).toHaveBeenCalledTimes(1);
  });
});

describe("the restart prompt", () => {
  it("names the version, restarts on request and ignores a refused restart", async () => {
    const shell = installShellDouble({
      restart_app: () => {
        throw "update still being written";
      },
    });
    const onDismiss = vi.fn();
    const { container } = render(<RestartPrompt version="0.9.3" onDismiss={onDismiss} />);
    expect(container.textContent).toContain("Update v0.9.3 installed");
    expect(container.textContent).toContain("Restart the launcher to finish updating.");
    click(button("Restart now"));
    await settle();
    expect(shell.commands()).toEqual(["restart_app"]);
    expect(container.querySelector('[role="status"]')).not.toBeNull();
    click(button("Later"));
    expect(onDismiss).toHaveBeenCalledTimes(1);
  });
});
