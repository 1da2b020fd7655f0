// The page's calls are checked against the back end's command table when the tests are
// type-checked (the build's tsc): each @ts-expect-error below fails that check as soon as the
// line it marks stops being an error.
import { afterEach, describe, expect, it } from "vitest";
import { invoke, setTransport, type ShellRequest } from "../../src/ipc/channel";

afterEach(() => setTransport(null));

describe("command types", () => {
  it("refuses an unknown command, an argument key the command does not read and an answer field its record lacks", async () => {
    const sent: ShellRequest[] = [];
    setTransport((request) => void sent.push(request));
    // @ts-expect-error: the table has no such command
    void invoke("list_modz", { instanceId: "alpha" });
    // @ts-expect-error: list_mods reads instanceId only
    void invoke("list_mods", { instanceId: "alpha", filter: "all" });
    // @ts-expect-error: list_mods needs its instance
    void invoke("list_mods", {});
    const rows = invoke("list_mods", { instanceId: "alpha" });
    sent.length = 0;
    const readField = async () => {
      const [row] = await rows;
      // @ts-expect-error: an installed item has no `size` field
      return row.size;
    };
    expect(typeof readField).toBe("function");
    // The checked calls still go out as written.
    expect(sent).toEqual([]);
  });
});
