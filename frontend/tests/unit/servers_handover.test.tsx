import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../src/ipc/channel";
import { renderServersView } from "../../src/views/servers";
import type { ServerEntry } from "../../src/views/servers/server_types";
import { button, cleanup, click, render, settle } from "./frame_render";
import { instanceA, testRoot } from "./root_fixture";
import { accountOf } from "./records";

afterEach(() => {
  cleanup();
  setTransport(null);
});

const entry = (name: string, ip: string): ServerEntry => ({ name, ip, icon: null, has_icon: false, accept_textures: null, featured: false, starred: false });
const servers = [entry("Main", "main.handover.net"), entry("Side", "side.handover.net")];
const serverAnswers = { list_servers: () => servers, ping_server: () => ({ online: false }), save_servers: () => null, update_instance: () => null };
const account = { accounts: [accountOf({ id: "x", username: "Steve" })], selected: "x" };

describe("the servers view's hand-over", () => {
  it.each([
    ["clears the quick-play target naming the removed server", "main.handover.net", [null]],
    ["keeps a target naming another server", "side.handover.net", []],
  ])("%s", async (_, targetIp, saved) => {
    const root = testRoot({ instances: [{ ...instanceA, auto_join: { kind: "server", ip: targetIp } }], accounts: account }, {}, serverAnswers);
    render(<>{renderServersView({ state: root.store.get(), actions: root.actions, embedded: false, polls: null })}</>);
    await settle();
    const main = [...document.querySelectorAll(".server-row")].find((row) => row.textContent?.includes("Main"))!;
    click(main.querySelector('[aria-label="Remove Main"]')!);
    await settle();
    expect(root.shell.argsOf("update_instance").map((args) => (args.instance as { auto_join: unknown }).auto_join)).toEqual(saved);
  });

  it("joins through the root's play request, and not while the instance runs", async () => {
    const root = testRoot({ accounts: account }, {}, serverAnswers);
    const hand = (state = root.store.get()) => renderServersView({ state, actions: root.actions, embedded: true, polls: null });
    const view = render(<>{hand()}</>);
    await settle();
    // Embedded: the title line gives way to the tab bar.
    expect(document.querySelector(".servers-title")).toBeNull();
    click(button("Join"));
    await settle();
    expect(root.shell.argsOf("launch")).toEqual([{ instanceId: "a", quickPlay: { kind: "server", ip: "main.handover.net" } }]);
    view.rerender(<>{hand({ ...root.store.get(), runningIds: new Set(["a"]) })}</>);
    expect(button("Join").disabled).toBe(true);
  });
});
