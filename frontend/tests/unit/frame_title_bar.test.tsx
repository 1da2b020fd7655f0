import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { TitleBar } from "../../src/chrome/title_bar";
import { setTransport } from "../../src/ipc/channel";
import { button, cleanup, click, render, settle } from "./frame_render";
import { installShellDouble } from "./shell_double";

afterEach(() => {
  cleanup();
  setTransport(null);
  vi.useRealTimers();
});

function windowShell(maximized: { value: boolean }, failing = false) {
  const answer = (value: unknown) => () => {
    if (failing) throw "window main is closed";
    return value;
  };
  return installShellDouble({
    "plugin:window|is_maximized": () => maximized.value,
    "plugin:window|minimize": answer(null),
    "plugin:window|toggle_maximize": answer(null),
    "plugin:window|close": answer(null),
  });
}

describe("the title bar", () => {
  it("is the shell's drag region with the brand word", () => {
    const { container } = render(<TitleBar />);
    const bar = container.querySelector("header")!;
    expect(bar.hasAttribute("data-vexora-drag-region")).toBe(true);
    expect(bar.textContent).toBe("VEXORA");
  });

  it("has no window buttons outside the shell", () => {
    const { container } = render(<TitleBar />);
    expect(container.querySelectorAll("button")).toHaveLength(0);
  });

  it.each([
    ["Minimize", "plugin:window|minimize"],
    ["Maximize", "plugin:window|toggle_maximize"],
    ["Close", "plugin:window|close"],
  ])("%s calls %s", async (label, command) => {
    const shell = windowShell({ value: false });
    render(<TitleBar />);
    await settle();
    click(button(label));
    await settle();
    expect(shell.commands()).toEqual(["plugin:window|is_maximized", command]);
  });

  it("ignores failures of the window operations", async () => {
    windowShell({ value: false }, true);
    render(<TitleBar />);
    await settle();
    for (const label of ["Minimize", "Maximize", "Close"]) click(button(label));
    await settle();
    expect(button("Maximize")).toBeTruthy();
  });

  it("shows Restore once the window was maximised in any way, and Maximize again after a restore", async () => {
    vi.useFakeTimers();
    const maximized = { value: true };
    const shell = windowShell(maximized);
    const view = render(<TitleBar />);
    await settle();
    expect(button("Restore").title).toBe("Restore");

    maximized.value = false;
    act(() => {
      window.dispatchEvent(new Event("resize"));
    });
    await settle();
    expect(button("Maximize")).toBeTruthy();
    // Asked again once the resizing has settled.
    await act(async () => vi.advanceTimersByTime(200));
    expect(shell.commands().filter((command) => command === "plugin:window|is_maximized")).toHaveLength(3);

    view.unmount();
    window.dispatchEvent(new Event("resize"));
    await act(async () => vi.advanceTimersByTime(200));
    expect(shell.commands()).toHaveLength(3);
  });
});
