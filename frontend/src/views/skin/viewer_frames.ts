// When a live player viewer draws. On software rendering every frame of the canvas costs a
// composite of the whole window, so a frame is drawn only when the picture differs from the one
// on screen: the scene is stepped at a modest pace (the display's rate while it is turned by
// hand), and it is drawn when some part of the player has moved a pixel or more since the last
// frame, or when its look changed. Nothing is stepped while the page is hidden (a minimised or
// hidden window), the window has lost the focus, or the canvas is off-screen.

/**
 * Steps a second of a viewer that nobody turns: the most frames it draws then. Each frame costs
 * a composite of the whole window, about a fifth of a second of a core on software rendering, so
 * the screen at rest stays under half a core. The idle sway moves an arm's tip by under
 * three pixels either way, so a frame moves it by a pixel or two: still a sway.
 */
export const idleFramesPerSecond = 2;

/** The longest step one frame takes, so that a viewer coming back does not jump. */
const longestStep = 1;

export interface ViewerScene {
  /**
   * Moves the scene on by the seconds given and answers where its picture stands: one number per
   * thing that moves, in pixels on the canvas, so that a change of one means a pixel moved.
   */
  step(seconds: number): readonly number[];
  render(): void;
}

export interface ViewerFrames {
  /** The look changed (skin, cape): draws it now, or when the viewer is shown again. */
  redraw(): void;
  stop(): void;
}

/** Whether the picture at `next` differs from the one drawn at `drawn`: a pixel or more moved. */
export function pictureDiffers(drawn: readonly number[] | null, next: readonly number[]): boolean {
  if (drawn === null || drawn.length !== next.length) return true;
  return next.some((value, index) => Math.abs(value - drawn[index]) >= 1);
}

/**
 * Steps and draws the scene until stopped. The first step draws at once, and so does the first
 * one after the viewer is shown again.
 */
export function startViewerFrames(
  canvas: HTMLCanvasElement,
  scene: ViewerScene,
  framesPerSecond: number = idleFramesPerSecond,
): ViewerFrames {
  let onScreen = true;
  // The page cannot ask reliably whether its window has the focus, only hear it change.
  let focused = true;
  let dragging = false;
  let stopped = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let frame: number | undefined;
  let last = performance.now();
  let drawn: readonly number[] | null = null;

  const shown = () => !stopped && onScreen && focused && document.visibilityState !== "hidden";
  const cancel = () => {
    clearTimeout(timer);
    if (frame !== undefined) cancelAnimationFrame(frame);
    timer = frame = undefined;
  };
  const tick = () => {
    timer = frame = undefined;
    const now = performance.now();
    const picture = scene.step(Math.min(Math.max(0, (now - last) / 1000), longestStep));
    last = now;
    if (pictureDiffers(drawn, picture)) {
      scene.render();
      drawn = picture;
    }
    schedule();
  };
  function schedule() {
    cancel();
    if (dragging) frame = requestAnimationFrame(tick);
    else timer = setTimeout(tick, 1000 / framesPerSecond);
  }
  /** After a change: stops, takes the new pace, or steps at once for a viewer shown again. */
  const update = () => {
    if (!shown()) return cancel();
    if (timer !== undefined || frame !== undefined) return schedule();
    last = performance.now();
    // What was drawn before may have been lost with the hidden page.
    drawn = null;
    tick();
  };

  const onDown = () => {
    dragging = true;
    update();
  };
  const onUp = () => {
    if (!dragging) return;
    dragging = false;
    update();
  };
  const onFocus = (event: Event) => {
    focused = event.type === "focus";
    update();
  };
  const observer =
    typeof IntersectionObserver === "function"
      ? new IntersectionObserver((entries) => {
          onScreen = entries[entries.length - 1].isIntersecting;
          update();
        })
      : null;

  document.addEventListener("visibilitychange", update);
  window.addEventListener("focus", onFocus);
  window.addEventListener("blur", onFocus);
  canvas.addEventListener("pointerdown", onDown);
  window.addEventListener("pointerup", onUp);
  window.addEventListener("pointercancel", onUp);
  observer?.observe(canvas);
  update();

  return {
    redraw: () => {
      drawn = null;
      if (!shown()) return;
      cancel();
      tick();
    },
    stop: () => {
      stopped = true;
      cancel();
      observer?.disconnect();
      document.removeEventListener("visibilitychange", update);
      window.removeEventListener("focus", onFocus);
      window.removeEventListener("blur", onFocus);
      canvas.removeEventListener("pointerdown", onDown);
      window.removeEventListener("pointerup", onUp);
      window.removeEventListener("pointercancel", onUp);
    },
  };
}
