import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setTransport } from "../../src/ipc/channel";
import { PlayerViewer } from "../../src/views/skin/player_viewer";
import { idleFramesPerSecond, pictureDiffers, startViewerFrames, type ViewerScene } from "../../src/views/skin/viewer_frames";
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

  /** A scene whose picture moves by `pixels` each step (none: it stands still). */
  function scene(pixels = 1) {
    let at = 0;
    const steps: number[] = [];
    let renders = 0;
    const stub: ViewerScene = {
      step: (seconds) => {
        steps.push(seconds);
        at += pixels;
        return [at, 0];
      },
      render: () => void renders++,
    };
    /** The steps and frames over a second after `change`, and the longest step. */
    const second = (change: () => void = () => undefined) => {
      steps.length = 0;
      renders = 0;
      change();
      vi.advanceTimersByTime(1000);
      return { steps: steps.length, frames: renders, longest: Math.max(0, ...steps) };
    };
    return { stub, second, renders: () => renders, steps };
  }

  it("step few times idle, many while turned by hand, never hidden, minimised, unfocused or off-screen", () => {
    const { stub, second, renders, steps } = scene();
    const frames = startViewerFrames(canvas, stub);
    // The first frame at once, then the idle pace.
    expect(renders()).toBe(1);
    const idle = second();
    expect(idle.frames).toBe(idleFramesPerSecond);
    expect(idle.longest).toBeCloseTo(1 / idleFramesPerSecond, 3);

    expect(second(() => canvas.dispatchEvent(new Event("pointerdown"))).frames).toBeGreaterThanOrEqual(55);
    expect(second(() => window.dispatchEvent(new Event("pointerup"))).frames).toBe(idleFramesPerSecond);

    for (const [hide, show] of [
      [() => setVisibility("hidden"), () => setVisibility("visible")],
      [() => reportOnScreen(false), () => reportOnScreen(true)],
      [() => window.dispatchEvent(new Event("blur")), () => window.dispatchEvent(new Event("focus"))],
    ]) {
      expect(second(hide)).toMatchObject({ steps: 0, frames: 0 });
      vi.advanceTimersByTime(60_000);
      // Shown again: a frame at once, with no jump for the time away.
      const { frames: drawn } = second(() => {
        show();
        expect(renders()).toBe(1);
        expect(steps).toEqual([0]);
      });
      expect(drawn).toBe(1 + idleFramesPerSecond);
    }

    frames.stop();
    expect(second()).toMatchObject({ steps: 0, frames: 0 });
    expect(second(() => setVisibility("visible")).steps).toBe(0);
  });

  it("draw only pictures that differ from the one on screen by a pixel or more", () => {
    const still = scene(0);
    const stillFrames = startViewerFrames(canvas, still.stub);
    expect(still.renders()).toBe(1);
    // Stepped at the idle pace, never drawn again while nothing moves, even turned by hand.
    expect(still.second()).toMatchObject({ steps: idleFramesPerSecond, frames: 0 });
    expect(still.second(() => canvas.dispatchEvent(new Event("pointerdown"))).frames).toBe(0);
    window.dispatchEvent(new Event("pointerup"));
    // A new look is drawn at once, without waiting for the next step.
    const redrawn = still.second(() => {
      stillFrames.redraw();
      expect(still.renders()).toBe(1);
    });
    expect(redrawn.frames).toBe(1);
    // One asked for while hidden waits until the viewer shows again.
    still.second(() => setVisibility("hidden"));
    expect(still.second(() => stillFrames.redraw()).frames).toBe(0);
    expect(still.second(() => setVisibility("visible")).frames).toBe(1);
    stillFrames.stop();

    // A picture creeping a third of a pixel a step is drawn every third step.
    const creeping = scene(1 / 3 + 1e-9);
    const creepingFrames = startViewerFrames(canvas, creeping.stub);
    creeping.second();
    const threeSeconds = [creeping.second(), creeping.second(), creeping.second()].reduce((sum, { frames }) => sum + frames, 0);
    expect(threeSeconds).toBe(idleFramesPerSecond);
    creepingFrames.stop();
  });

  it.each([
    ["nothing drawn yet", null, [0, 0], true],
    ["the same picture", [3, -2], [3, -2], false],
    ["under a pixel either way", [3, -2], [3.99, -2.99], false],
    ["a pixel one way", [3, -2], [3, -1], true],
    ["a pixel the other way", [3, -2], [2, -2], true],
    ["other things moving", [3, -2], [3, -2, 0], true],
  ] as const)("compare pictures: %s", (_case, drawn, next, differs) => {
    expect(pictureDiffers(drawn, next)).toBe(differs);
  });
});

describe("the player viewer", () => {
  beforeEach(() => resetViewerLog());
  afterEach(() => {
    cleanup();
    setTransport(null);
  });

  async function mount(props: { animated?: boolean; cape?: string | null } = {}) {
    const view = (cape: string | null) => (
      <PlayerViewer texture="/skins/steve.png" model="classic" cape={cape} width={210} height={300} animated={props.animated} />
    );
    const shown = render(view(props.cape ?? null));
    for (let round = 0; round < 4; round++) await settle();
    return { changeCape: (cape: string) => shown.rerender(view(cape)) };
  }

  it("keeps the library's own loop paused and draws the swaying player at most at the idle pace", async () => {
    await mount();
    expect(viewerLog.made).toBe(1);
    expect(viewerLog.unpaused).toBe(0);
    const before = viewerLog.liveRenders;
    act(() => vi.advanceTimersByTime(2000));
    const drawn = viewerLog.liveRenders - before;
    expect(drawn).toBeGreaterThan(0);
    expect(drawn).toBeLessThanOrEqual(2 * idleFramesPerSecond);
    act(() => setVisibility("hidden"));
    const hidden = viewerLog.liveRenders;
    act(() => vi.advanceTimersByTime(2000));
    expect(viewerLog.liveRenders).toBe(hidden);
  });

  it("draws a still player once, and again only when its look changes", async () => {
    const { changeCape } = await mount({ animated: false });
    const still = viewerLog.liveRenders;
    expect(still).toBeGreaterThan(0);
    act(() => vi.advanceTimersByTime(5000));
    expect(viewerLog.liveRenders).toBe(still);
    changeCape("/capes/red.png");
    await settle();
    expect(viewerLog.liveRenders).toBe(still + 1);
  });
});
