import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setTransport } from "../../src/ipc/channel";
import { PlayerViewer } from "../../src/views/skin/player_viewer";
import { idleFramesPerSecond, startViewerFrames } from "../../src/views/skin/viewer_frames";
import { cleanup, render, settle } from "./frame_render";
import { resetViewerLog, viewerLog } from "./skin_viewer_double";

vi.mock("skinview3d", () => import("./skin_viewer_double"));

// The page's visibility and the canvas's place on screen, as the browser reports them.
let visibility: DocumentVisibilityState = "visible";
let reportOnScreen: (onScreen: boolean) => void = () => undefined;
class FakeIntersectionObserver {
  constructor(private readonly callback: (entries: { isIntersecting: boolean }[]) => void) {}
  observe() {
    reportOnScreen = (onScreen) => this.callback([{ isIntersecting: onScreen }]);
  }
  disconnect() {
    reportOnScreen = () => undefined;
  }
}

function setVisibility(state: DocumentVisibilityState) {
  visibility = state;
  document.dispatchEvent(new Event("visibilitychange"));
}

beforeEach(() => {
  visibility = "visible";
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => visibility });
  vi.stubGlobal("IntersectionObserver", FakeIntersectionObserver);
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame", "performance"] });
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("a live viewer's frames", () => {
  const canvas = document.createElement("canvas");
  document.body.append(canvas);

  /** The frames drawn over a second after `change`, and the longest step one of them took. */
  function second(draw: ReturnType<typeof vi.fn>, change: () => void = () => undefined) {
    draw.mockClear();
    change();
    vi.advanceTimersByTime(1000);
    const steps = draw.mock.calls.map(([seconds]) => seconds as number);
    return { frames: steps.length, longest: Math.max(0, ...steps) };
  }

  it("are few while idle, many while turned by hand, none hidden, minimised or off-screen", () => {
    const draw = vi.fn();
    const stop = startViewerFrames(canvas, draw);
    // The first frame at once, then the idle pace.
    expect(draw).toHaveBeenCalledTimes(1);
    const idle = second(draw);
    expect(idle.frames).toBe(idleFramesPerSecond);
    expect(idle.longest).toBeCloseTo(1 / idleFramesPerSecond, 3);

    const turned = second(draw, () => canvas.dispatchEvent(new Event("pointerdown")));
    expect(turned.frames).toBeGreaterThanOrEqual(55);
    expect(second(draw, () => window.dispatchEvent(new Event("pointerup"))).frames).toBe(idleFramesPerSecond);

    for (const [hide, show] of [
      [() => setVisibility("hidden"), () => setVisibility("visible")],
      [() => reportOnScreen(false), () => reportOnScreen(true)],
    ]) {
      expect(second(draw, hide).frames).toBe(0);
      vi.advanceTimersByTime(60_000);
      // Shown again: a frame at once, with no jump for the time away.
      draw.mockClear();
      show();
      expect(draw).toHaveBeenCalledTimes(1);
      expect(draw.mock.calls[0][0]).toBe(0);
      expect(second(draw).frames).toBe(idleFramesPerSecond);
    }

    stop();
    expect(second(draw).frames).toBe(0);
    expect(second(draw, () => setVisibility("visible")).frames).toBe(0);
  });
});

describe("the player viewer", () => {
  beforeEach(() => resetViewerLog());
  afterEach(() => {
    cleanup();
    setTransport(null);
  });

  it("keeps the library's own loop paused and draws the idle player at the modest pace", async () => {
    render(<PlayerViewer texture="/skins/steve.png" model="classic" cape={null} width={210} height={300} />);
    for (let round = 0; round < 4; round++) await settle();
    expect(viewerLog.made).toBe(1);
    expect(viewerLog.unpaused).toBe(0);
    const before = viewerLog.liveRenders;
    act(() => vi.advanceTimersByTime(2000));
    expect(viewerLog.liveRenders - before).toBe(2 * idleFramesPerSecond);
    act(() => setVisibility("hidden"));
    const hidden = viewerLog.liveRenders;
    act(() => vi.advanceTimersByTime(2000));
    expect(viewerLog.liveRenders).toBe(hidden);
  });
});
