import { afterEach, describe, expect, it, vi } from "vitest";
import type { Instance } from "../../src/api/types";
import {
  hasShell,
  invoke,
  listen,
  receiveEvent,
  receiveReply,
  setTransport,
  type ShellRequest,
} from "../../src/ipc/channel";

afterEach(() => {
  setTransport(null);
  delete window.webkit;
});

function recordingTransport() {
  const sent: ShellRequest[] = [];
  setTransport((request) => void sent.push(request));
  return sent;
}

describe("commands", () => {
  it("posts the name and arguments and resolves with the answer of its own id", async () => {
    const sent = recordingTransport();
    const first = invoke("get_instance", { id: "alpha" });
    const second = invoke("get_running");
    expect(sent.map(({ cmd, args }) => ({ cmd, args }))).toEqual([
      { cmd: "get_instance", args: { id: "alpha" } },
      { cmd: "get_running", args: {} },
    ]);
    expect(sent[0].id).not.toBe(sent[1].id);
    // Answers arrive in any order.
    receiveReply(sent[1].id, true, ["beta"]);
    receiveReply(sent[0].id, true, { id: "alpha", name: "Alpha" });
    await expect(second).resolves.toEqual(["beta"]);
    await expect(first).resolves.toEqual({ id: "alpha", name: "Alpha" });
  });

  // Checked when the tests are type-checked: the answer's type comes from the command's name.
  it("types the answer by the command and takes no name the back end does not know", async () => {
    const sent = recordingTransport();
    const running: Promise<string[]> = invoke("get_running");
    // @ts-expect-error: the list of running ids is no instance
    void (invoke("get_running") satisfies Promise<Instance>);
    // @ts-expect-error: no command of that name
    void invoke("get_runing");
    receiveReply(sent[0].id, true, ["alpha"]);
    await expect(running).resolves.toEqual(["alpha"]);
    expect(sent.map(({ cmd }) => cmd)).toEqual(["get_running", "get_running", "get_runing"]);
  });

  it("rejects with the failure text unchanged", async () => {
    const sent = recordingTransport();
    const call = invoke("launch", { instanceId: "alpha", quickPlay: null });
    receiveReply(sent[0].id, false, "instance 'alpha' is already running");
    await expect(call).rejects.toBe("instance 'alpha' is already running");
  });

  it("drops answers for unknown ids and second answers for the same id", async () => {
    const sent = recordingTransport();
    const call = invoke("get_settings");
    receiveReply(sent[0].id + 1000, true, "stray");
    receiveReply(sent[0].id, true, "first");
    receiveReply(sent[0].id, false, "second");
    await expect(call).resolves.toBe("first");
  });

  it("rejects when the shell refuses the message, and when there is no shell", async () => {
    setTransport(() => {
      throw new Error("could not be cloned");
    });
    await expect(invoke("get_settings")).rejects.toBe("could not be cloned");
    setTransport(null);
    expect(hasShell()).toBe(false);
    await expect(invoke("get_settings")).rejects.toMatch(/not available/);
  });

  it("goes through the script message handler and the page's reply entry point", async () => {
    const posted: unknown[] = [];
    window.webkit = { messageHandlers: { vexora: { postMessage: (message) => posted.push(message) } } };
    expect(hasShell()).toBe(true);
    const call = invoke("cache_size");
    expect(posted).toEqual([{ id: expect.any(Number), cmd: "cache_size", args: {} }]);
    window.__vexora_reply!((posted[0] as ShellRequest).id, true, 4096);
    await expect(call).resolves.toBe(4096);
  });
});

describe("events", () => {
  it("hands each payload to the subscribers of that name, in order, until they unsubscribe", () => {
    const seen: string[] = [];
    const stopFirst = listen("launch://started", (payload) => seen.push(`first ${payload}`));
    const stopSecond = listen("launch://started", (payload) => seen.push(`second ${payload}`));
    const stopOther = listen("launch://exited", () => seen.push("other"));
    window.__vexora_event!("launch://started", "alpha");
    stopFirst();
    stopFirst();
    receiveEvent("launch://started", "beta");
    receiveEvent("never://subscribed", {});
    expect(seen).toEqual(["first alpha", "second alpha", "second beta"]);
    stopSecond();
    stopOther();
  });

  it("still delivers to the others when a handler throws or unsubscribes another", () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const seen: string[] = [];
    const stops: (() => void)[] = [];
    stops.push(
      listen("cli://command", () => {
        throw new Error("broken handler");
      }),
    );
    stops.push(listen("cli://command", () => stops[2]()));
    stops.push(listen("cli://command", () => seen.push("removed during delivery")));
    stops.push(listen("cli://command", (payload) => seen.push(String(payload))));
    receiveEvent("cli://command", "instance list");
    expect(seen).toEqual(["instance list"]);
    expect(error).toHaveBeenCalledOnce();
    stops.forEach((stop) => stop());
    error.mockRestore();
  });
});
