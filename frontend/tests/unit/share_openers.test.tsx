import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { RootShareDialog } from "../../src/dialogs/share/root_share_dialog";
import { setTransport } from "../../src/ipc/channel";
import { createRootActions, type RootActions } from "../../src/store/actions";
import { dialogOpen } from "../../src/root/dialog_flags";
import { createRootStore, initialRootState } from "../../src/store/state";
import { ExportSection } from "../../src/views/instance_settings/export_section";
import { SharingSection } from "../../src/views/instance_settings/sharing_section";
import { PlayScreen } from "../../src/views/play/play_screen";
import { installShellDouble, wholeAnswers, type ShellDouble } from "./shell_double";
import { click, mount, unmountAll } from "./widgets_render";
import { button as buttonNamed } from "./frame_render";
import { exportConfigOf, instanceOf, settingsOf, shareOf } from "./records";

let shell: ShellDouble;
beforeEach(() => {
  shell = installShellDouble(wholeAnswers({
    forge_token_present: () => false,
    share_pending_changes: () => true,
    share_link: () => "vexorane://pack/x",
    list_export_configs: () => [
      exportConfigOf({ id: "plain", name: "Plain", format: "modrinth" }),
      exportConfigOf({ id: "shared", name: "Shared", format: "packwiz" }),
    ],
  }));
});
afterEach(() => {
  unmountAll();
  setTransport(null);
  vi.useRealTimers();
});

const settle = () =>
  act(async () => {
    for (let round = 0; round < 6; round++) await Promise.resolve();
  });

describe("share dialog openers", () => {
  it("the root opens the dialog for an instance, and its closing clears it and reloads the instances", async () => {
    vi.useFakeTimers();
    const store = createRootStore({ ...initialRootState, instances: [instanceOf({ id: "i1", name: "Pack One", share: null })] });
    createRootActions(store).openShareDialog("i1");
    expect(store.get().shareDialog).toEqual({ instanceId: "i1", changes: 0 });
    expect(dialogOpen(store.get())).toBe(true);
    const actions = { refreshInstances: vi.fn(async () => null) } as unknown as RootActions;
    mount(<RootShareDialog state={store.get()} store={store} actions={actions} />);
    await settle();
    expect(document.body.textContent).toContain("Connect GitHub to share");
    click(buttonNamed("Close"));
    act(() => vi.advanceTimersByTime(400));
    expect(store.get().shareDialog).toBeNull();
    expect(actions.refreshInstances).toHaveBeenCalledTimes(1);
  });

  it("the shared configuration's row opens the share dialog, and the share's changes reload the list", async () => {
    const onExport = vi.fn();
    const onShare = vi.fn();
    const section = (changes: number) => (
      <ExportSection instanceId="i1" sharedConfigId="shared" exportOpen={false} onExport={onExport} onShare={onShare} shareChanges={changes} />
    );
    const view = mount(section(0));
    await settle();
    const rows = document.querySelectorAll<HTMLButtonElement>(".settings-row-press");
    click(rows[1]);
    click(rows[0]);
    expect(onShare).toHaveBeenCalledTimes(1);
    expect(onExport.mock.calls).toEqual([["plain"]]);
    view.rerender(section(1));
    await settle();
    expect(shell.commands().filter((cmd) => cmd === "list_export_configs")).toHaveLength(2);
  });

  it.each([
    ["a plain instance", {}, "Share with friends", false],
    ["a shared one", { share: shareOf({ config_id: "c" }) }, "Manage sharing", false],
    ["a locked pack without a share", { modpack_locked: true }, "Share with friends", true],
  ])("the settings' sharing button for %s", (_, fields, label, disabled) => {
    const onShare = vi.fn();
    mount(<SharingSection instance={instanceOf({ id: "i1", name: "P", ...fields })} onShare={onShare} />);
    const button = buttonNamed(label);
    expect(button.disabled).toBe(disabled);
    click(button);
    expect(onShare).toHaveBeenCalledTimes(disabled ? 0 : 1);
  });

  it("the play view's \"Shared\" chip, \"Manage sharing\" and \"Publish or pull\" open the dialog", async () => {
    const onOpenShare = vi.fn();
    const noop = vi.fn();
    mount(
      <PlayScreen
        instance={instanceOf({ id: "a", name: "Alpha", modpack_locked: false, pack: { kind: "none" }, share: shareOf({ config_id: "c" }) })}
        busy={false}
        running={false}
        progress={null}
        canPlay
        modStatus={null}
        locked={false}
        notInstalled={false}
        showPlaytime={false}
        playtimeHours={false}
        featuredEnabled={false}
        players={null}
        playersError={false}
        playerCountAddress=""
        news={null}
        newsError={false}
        onPlay={noop}
        onUpdate={noop}
        onStop={noop}
        onCancel={noop}
        onSaveInstance={noop}
        launcherSettings={settingsOf({})}
        overrideAccount={null}
        compact={false}
        onOpenShare={onOpenShare}
      />,
    );
    await settle();
    click(document.querySelector(".play-chip-shared")!);
    click(buttonNamed("Manage sharing"));
    click(buttonNamed("Publish or pull"));
    expect(onOpenShare).toHaveBeenCalledTimes(3);
  });
});
