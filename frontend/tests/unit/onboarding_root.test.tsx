import { act, useSyncExternalStore } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { setTransport } from "../../src/ipc/channel";
import { createCommandContext } from "../../src/store/command_context";
import { dialogOpen, onboardingShown } from "../../src/root/dialog_flags";
import { RootDialogs } from "../../src/root/root_dialogs";
import { initialRootState } from "../../src/store/state";
import { button, cleanup, click, render, settle } from "./frame_render";
import { testRoot, type TestRoot } from "./root_fixture";
import { settingsOf } from "./records";

afterEach(() => {
  cleanup();
  setTransport(null);
  localStorage.clear();
});

function Dialogs({ root }: { root: TestRoot }) {
  const state = useSyncExternalStore(root.store.subscribe, root.store.get);
  return <RootDialogs state={state} store={root.store} actions={root.actions} context={createCommandContext(root.store, root.actions)} />;
}

describe("the root's onboarding and add-instance dialog", () => {
  it.each([
    ["nothing open", {}, false, false],
    ["the add-instance dialog", { addInstanceOpen: true }, true, false],
    ["the onboarding", { onboardingOpen: true }, true, true],
    ["the onboarding before settings", { onboardingOpen: true, settings: null }, false, false],
  ])("with %s: a dialog open %s, the onboarding shown %s", (_case, change, open, shown) => {
    const state = { ...initialRootState, settings: settingsOf({}), ...change };
    expect(dialogOpen(state)).toBe(open);
    expect(onboardingShown(state)).toBe(shown);
  });

  it("opens the import-only dialog over the wizard, saves choices, and closes the wizard on finishing", async () => {
    const root = testRoot({ onboardingOpen: true }, { theme: "system" }, { save_settings: () => null, scan_importable: () => [] });
    render(<Dialogs root={root} />);
    // The wizard's script arrives on first use.
    await act(() => vi.dynamicImportSettled());
    for (let step = 0; step < 4; step++) click(button(step === 0 ? "Get started" : "Next"));
    click(button("Import from other launchers"));
    await act(() => vi.dynamicImportSettled());
    await settle();
    expect(root.store.get()).toMatchObject({ addInstanceOpen: true, importOnly: true });
    expect(document.querySelector(".dialog-title")?.textContent).toBe("Import");
    click(button("Next"));
    click(document.querySelector('.onboarding [role="switch"]')!);
    expect(root.store.get().settings?.show_featured).toBe(false);
    expect(root.shell.argsOf("save_settings").at(-1)).toMatchObject({ settings: { show_featured: false } });
    click(button("Go to step 10"));
    click(button("Finish"));
    expect(root.store.get().onboardingOpen).toBe(false);
    expect(localStorage.getItem("lx-onboarded")).toBe("1");
  });
});
