import { act } from "react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { isCancelled, runWithDownloadToast } from "../../src/components/browse";
import { ToastStack } from "../../src/components/toasts";
import { setTransport } from "../../src/ipc/channel";
import { installShellDouble, type ShellDouble } from "./shell_double";
import { click, mount, unmountAll } from "./widgets_render";

let shell: ShellDouble;
const toastCards = () => [...document.querySelectorAll<HTMLElement>(".toast")];
const percentShown = () => toastCards()[0]?.querySelector(".toast-percent")?.textContent ?? null;
const progress = (operation_id: string, current: number, total: number) =>
  act(() => shell.emit("content://progress", { operation_id, current, total }));

/** A job that waits for the test to end it, and the id it was given. */
function heldJob() {
  const held: { id?: string; finish?: (value: string) => void; fail?: (failure: string) => void } = {};
  const job = (operationId: string) =>
    new Promise<string>((resolve, reject) => {
      held.id = operationId;
      held.finish = resolve;
      held.fail = reject;
    });
  return { held, job };
}

beforeEach(() => {
  shell = installShellDouble({ cancel_op: () => null });
  mount(<ToastStack />);
});
afterEach(() => {
  unmountAll();
  setTransport(null);
});

describe("download under a toast", () => {
  it("shows the toast at once, moves it only for its own operation id, and removes it after success", async () => {
    const { held, job } = heldJob();
    let result: Promise<string> = Promise.resolve("");
    await act(async () => {
      result = runWithDownloadToast("Sodium", job);
    });
    expect(toastCards().map((card) => card.querySelector(".toast-message")?.textContent)).toEqual(["Downloading Sodium"]);
    expect(percentShown()).toBeNull();

    progress("someone-else", 9, 10);
    expect(percentShown()).toBeNull();
    progress(held.id!, 1, 3);
    expect(percentShown()).toBe("33%");

    await act(async () => held.finish!("installed"));
    await expect(result).resolves.toBe("installed");
    expect(toastCards()).toHaveLength(0);
    // Unsubscribed: a late event raises nothing.
    progress(held.id!, 2, 3);
    expect(toastCards()).toHaveLength(0);
  });

  it.each([
    ["caps the percentage at 100", 12, 10, "100%"],
    ["rounds to a whole number", 2, 3, "67%"],
    ["shows none for a total of 0", 5, 0, null],
  ])("%s", async (_, current, total, shown) => {
    const { held, job } = heldJob();
    await act(async () => void runWithDownloadToast("Iris", job).catch(() => undefined));
    progress(held.id!, current, total);
    expect(percentShown()).toBe(shown);
  });

  it("cancels with cancel_op under the operation id and removes the toast after the failure", async () => {
    const { held, job } = heldJob();
    let result: Promise<unknown> = Promise.resolve("");
    await act(async () => {
      result = runWithDownloadToast("Lithium", job).catch((reason: unknown) => reason);
    });
    click(toastCards()[0].querySelector(".toast-cancel")!);
    await act(async () => undefined);
    expect(shell.argsOf("cancel_op")).toEqual([{ instanceId: held.id }]);

    await act(async () => held.fail!("Download cancelled"));
    const failure = await result;
    expect(failure).toBe("Download cancelled");
    expect(isCancelled(failure)).toBe(true);
    expect(toastCards()).toHaveLength(0);
  });

  it("gives each download an operation id of its own", async () => {
    const first = heldJob();
    const second = heldJob();
    await act(async () => {
      void runWithDownloadToast("A", first.job);
      void runWithDownloadToast("B", second.job);
    });
    expect(first.held.id).not.toBe(second.held.id);
    expect(toastCards()).toHaveLength(2);
  });
});
