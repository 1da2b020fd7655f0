import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useSupportedLoaders, type SupportedLoaders } from "../../src/components/version_picker/use_supported_loaders";
import { installShellDouble, type ShellDouble } from "./shell_double";
import { mount, unmountAll } from "./widgets_render";

let seen: SupportedLoaders;
function Probe({ mc }: { mc: string }) {
  seen = useSupportedLoaders(mc);
  return null;
}

const settle = () => act(async () => {
  for (let tick = 0; tick < 10; tick += 1) await Promise.resolve();
});

let shell: ShellDouble;
// Loader services that cannot be reached: their own build lists fail.
let down: string[] = [];
const answers: Record<string, string[] | "fail"> = {
  "1.21.1": ["vanilla", "fabric", "neoforge"],
  "1.8.9": ["vanilla", "forge"],
  "9.9": "fail",
};

beforeEach(() => {
  vi.useFakeTimers();
  shell = installShellDouble({
    supported_loaders: ({ minecraftVersion }) => {
      const answer = answers[String(minecraftVersion)] ?? ["vanilla"];
      if (answer === "fail") throw "unknown version";
      return answer;
    },
    loader_versions: ({ loader }) => {
      if (down.includes(String(loader))) throw `GET http://127.0.0.1:9/${loader}: Couldn't connect to server`;
      return [];
    },
  });
  down = [];
});

afterEach(() => {
  unmountAll();
  vi.useRealTimers();
});

const asked = () => shell.argsOf("supported_loaders").map((args) => args.minecraftVersion);

describe("useSupportedLoaders", () => {
  it("asks 400 ms after the version stopped changing, then caches the answer for the page", async () => {
    mount(<Probe mc="1.21.1" />);
    expect(seen).toMatchObject({ supported: null, loading: true });
    act(() => vi.advanceTimersByTime(399));
    expect(asked()).toEqual([]);
    act(() => vi.advanceTimersByTime(1));
    await settle();
    expect(asked()).toEqual(["1.21.1"]);
    expect(seen).toMatchObject({ supported: ["vanilla", "fabric", "neoforge"], loading: false });

    // Another picker on the page, and a return to the version later, answer from the cache at once.
    unmountAll();
    mount(<Probe mc="1.21.1" />);
    expect(seen).toMatchObject({ supported: ["vanilla", "fabric", "neoforge"], loading: false });
    act(() => vi.advanceTimersByTime(1000));
    expect(asked()).toEqual(["1.21.1"]);
  });

  it("cancels the pending request when the version changes within the 400 ms", async () => {
    const view = mount(<Probe mc="1.8" />);
    act(() => vi.advanceTimersByTime(300));
    view.rerender(<Probe mc="1.8.9" />);
    act(() => vi.advanceTimersByTime(300));
    expect(asked()).toEqual([]);
    act(() => vi.advanceTimersByTime(100));
    await settle();
    expect(asked()).toEqual(["1.8.9"]);
    expect(seen.supported).toEqual(["vanilla", "forge"]);
  });

  it("answers null for an empty version and for a failed look-up", async () => {
    const view = mount(<Probe mc="" />);
    expect(seen).toMatchObject({ supported: null, loading: false });
    act(() => vi.advanceTimersByTime(1000));
    expect(asked()).toEqual([]);

    view.rerender(<Probe mc="9.9" />);
    act(() => vi.advanceTimersByTime(400));
    await settle();
    expect(seen).toMatchObject({ supported: null, loading: false });
  });

  it("tells a loader whose service cannot be reached from one without a build, and asks again on retry", async () => {
    down = ["fabric", "quilt"];
    mount(<Probe mc="1.12.2" />);
    act(() => vi.advanceTimersByTime(400));
    await settle();
    expect(seen).toMatchObject({ supported: ["vanilla"], unreachable: ["fabric", "quilt"], loading: false });
    expect(shell.argsOf("loader_versions").map((args) => args.loader)).toEqual(["fabric", "quilt", "forge", "neoforge"]);

    down = [];
    answers["1.12.2"] = ["vanilla", "fabric", "quilt"];
    act(() => seen.retry());
    act(() => vi.advanceTimersByTime(400));
    await settle();
    expect(seen).toMatchObject({ supported: ["vanilla", "fabric", "quilt"], unreachable: [], loading: false });
    expect(asked()).toEqual(["1.12.2", "1.12.2"]);
  });

  it("drops an answer that comes after the version changed", async () => {
    const view = mount(<Probe mc="1.20.4" />);
    act(() => vi.advanceTimersByTime(400));
    // The request is out; the version changes before its answer arrives.
    view.rerender(<Probe mc="1.20.6" />);
    await settle();
    expect(seen).toMatchObject({ supported: null, loading: true });
  });
});
