import { afterEach, describe, expect, it, vi } from "vitest";
import { answerShapes, eventShapes, recordShapes } from "../../src/api/commands.generated";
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
import type { Shape } from "../../src/ipc/record_check";
import { instanceRecord, launchExitedOf } from "./records";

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
    receiveReply(sent[0].id, true, instanceRecord({ id: "alpha", name: "Alpha" }));
    await expect(second).resolves.toEqual(["beta"]);
    await expect(first).resolves.toEqual(instanceRecord({ id: "alpha", name: "Alpha" }));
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
    const call = invoke("install_cli");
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

describe("the check of answers against their records", () => {
  const alpha = instanceRecord({ id: "alpha", name: "Alpha", loader: "fabric" });
  const beta = instanceRecord({ id: "beta", name: "Beta", pack: { kind: "packwiz", url: "https://example.test/pack.toml", unsup: false } });
  const { name: _left, ...nameless } = beta;

  async function answered(value: unknown) {
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const sent = recordingTransport();
    const call = invoke("get_instances");
    receiveReply(sent[0].id, true, value);
    const outcome = await call.then(
      (answer) => ({ resolved: answer }),
      (reason: unknown) => ({ rejected: reason }),
    );
    const logged = error.mock.calls.map((call) => call[0]);
    error.mockRestore();
    return { ...outcome, logged };
  }

  it.each<[string, unknown, string]>([
    ["a wrong type at depth", [alpha, { ...beta, pack: { ...beta.pack, url: 7 } }], "[1].pack.url: expected a string, got 7"],
    ["a missing required key", [alpha, nameless], "[1].name: expected a string, but the key is missing"],
    [
      "a wrong enum value",
      [alpha, { ...beta, loader: "fabrik" }],
      '[1].loader: expected one of "vanilla", "neo_forge", "forge", "fabric", "quilt", got "fabrik"',
    ],
    [
      "a wrong tagged alternative",
      [{ ...alpha, pack: { kind: "git", url: "x" } }],
      '[0].pack.kind: expected one of "none", "packwiz", "modrinth", "curseforge", got "git"',
    ],
    ["a tagged alternative without its fields", [{ ...alpha, pack: { kind: "packwiz" } }], "[0].pack.url: expected a string, but the key is missing"],
    ["a null where none is allowed", [{ ...alpha, name: null }], "[0].name: expected a string, got null"],
    ["a wrong value in a map", [{ ...alpha, integrations: { discord: "yes" } }], '[0].integrations.discord: expected a boolean, got "yes"'],
    ["a key of a map that is no name", [{ ...alpha, schematic_folders: { "create mod": 3 } }], '[0].schematic_folders["create mod"]: expected a string, got 3'],
    ["a short tuple", [{ ...alpha, resolution: [800] }], "[0].resolution: expected an array of 2 or null, got an array"],
    ["no list at all", { instances: [alpha] }, "expected an array, got an object"],
  ])("rejects %s with its path, and logs it", async (_case, value, mismatch) => {
    const outcome = await answered(value);
    const text = `the answer of get_instances is not its record: ${mismatch}`;
    expect(outcome).toEqual({ rejected: text, logged: [text] });
  });

  it.each<[string, unknown]>([
    ["a whole answer", [alpha, beta]],
    ["an empty list", []],
    ["keys the record does not name", [{ ...alpha, added_later: { any: "thing" } }]],
    ["null where the record allows it", [{ ...alpha, icon: null, share: null, resolution: null }]],
    ["a tuple and a map that fit", [{ ...alpha, resolution: [1280, 720], integrations: { discord: true } }]],
  ])("resolves with %s unchanged", async (_case, value) => {
    expect(await answered(value)).toEqual({ resolved: value, logged: [] });
  });

  it("lets a key that may be missing be missing, and a null answer be null", async () => {
    const sent = recordingTransport();
    const tail = invoke("tail_log", { instanceId: "alpha", offset: 0 });
    const stop = invoke("stop", { instanceId: "alpha" });
    receiveReply(sent[0].id, true, { content: "", offset: 0, reset: false });
    receiveReply(sent[1].id, true, null);
    await expect(tail).resolves.toEqual({ content: "", offset: 0, reset: false });
    await expect(stop).resolves.toBeNull();
  });

  it("leaves the shell's own commands unchecked: they have no generated record", async () => {
    const sent = recordingTransport();
    const call = invoke("plugin:window|is_maximized");
    receiveReply(sent[0].id, true, "not a boolean");
    await expect(call).resolves.toBe("not a boolean");
  });

  it("names every record it refers to, and has a shape for every command and event", () => {
    const names = new Set<string>(["string", "number", "boolean", "null", ...Object.keys(recordShapes)]);
    const referred = new Set<string>();
    const walk = (shape: Shape | { readonly [key: string]: Shape }): void => {
      if (typeof shape === "string") referred.add(shape);
      else if ("one_of" in shape) return;
      else if ("tag" in shape && "cases" in shape && typeof shape.tag === "string") Object.values(shape.cases).forEach(walk);
      else Object.values(shape).forEach((inner) => (Array.isArray(inner) ? inner.forEach(walk) : walk(inner as Shape)));
    };
    for (const definition of Object.values(recordShapes)) walk("fields" in definition ? definition.fields : definition);
    Object.values(answerShapes).forEach(walk);
    Object.values(eventShapes).forEach(walk);
    expect([...referred].filter((name) => !names.has(name))).toEqual([]);
    expect(Object.keys(answerShapes).length).toBeGreaterThan(100);
    expect(Object.keys(eventShapes)).toContain("launch://exited");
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

  it("checks each payload against its record first: a bad one reaches no handler and is logged, a good one does", () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const seen: unknown[] = [];
    const stopExited = listen("launch://exited", (payload) => seen.push(payload));
    const stopAuth = listen("auth://microsoft", (payload) => seen.push(payload));
    const stopStarted = listen("launch://started", (payload) => seen.push(payload));
    const good = launchExitedOf({ instance_id: "alpha", code: 1, started: true });
    receiveEvent("launch://exited", { instance_id: "alpha", code: 1 });
    receiveEvent("launch://exited", { ...good, code: "1" });
    receiveEvent("auth://microsoft", { phase: "done", store: { accounts: [{ id: "m" }], selected: null } });
    receiveEvent("launch://started", { instance_id: "alpha" });
    expect(seen).toEqual([]);
    expect(error.mock.calls.map((call) => call[0])).toEqual([
      "the payload of launch://exited is not its record: error: expected a string or null, but the key is missing",
      'the payload of launch://exited is not its record: code: expected a number or null, got "1"',
      "the payload of auth://microsoft is not its record: store.accounts[0].username: expected a string, but the key is missing",
      "the payload of launch://started is not its record: expected a string, got an object",
    ]);
    receiveEvent("launch://exited", { ...good, extra: true });
    receiveEvent("launch://started", "alpha");
    expect(seen).toEqual([{ ...good, extra: true }, "alpha"]);
    expect(error).toHaveBeenCalledTimes(4);
    stopExited();
    stopAuth();
    stopStarted();
    error.mockRestore();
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
