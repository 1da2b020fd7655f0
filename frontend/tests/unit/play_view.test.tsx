import { afterEach, describe, expect, it } from "vitest";
import { setTransport } from "../../src/ipc/channel";
import { renderPlay } from "../../src/views/play";
import { answered, instanceA, testRoot } from "./root_fixture";
import { click, mount, unmountAll } from "./widgets_render";
import { accountOf } from "./records";

afterEach(() => {
  unmountAll();
  setTransport(null);
});

describe("the play view's hand-over", () => {
  it("draws the selected instance's modpack work as busy and cancels it from the button", async () => {
    const root = testRoot({
      maintainingIds: new Set(["a"]),
      progress: new Map([["a", { instance_id: "a", stage: "syncing_modpack" as const, message: "", current: 1, total: 4 }]]),
      accounts: { accounts: [accountOf({ id: "x", username: "Steve" })], selected: "x" },
    });
    const { container } = mount(<>{renderPlay({ state: root.store.get(), actions: root.actions, embedded: false, polls: null })}</>);
    expect(container.querySelector(".play-name")!.textContent).toBe(instanceA.name);
    expect(container.querySelector(".progress-head")!.textContent).toBe("Updating modpack25%");
    click(container.querySelector(".play-button")!);
    await answered();
    expect(root.shell.argsOf("cancel_op")).toEqual([{ instanceId: "a" }]);
  });

  it("plays the selected instance and names the override account", async () => {
    const root = testRoot({
      instances: [{ ...instanceA, account_override: "x" }],
      accounts: { accounts: [accountOf({ id: "x", username: "Steve" })], selected: null },
    });
    const { container } = mount(<>{renderPlay({ state: root.store.get(), actions: root.actions, embedded: true, polls: null })}</>);
    expect(container.textContent).toContain("Steve");
    click(container.querySelector(".play-button")!);
    await answered();
    expect(root.shell.argsOf("launch")).toEqual([{ instanceId: "a", quickPlay: null }]);
  });
});
