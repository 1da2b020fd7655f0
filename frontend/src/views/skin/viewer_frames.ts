// When a live player viewer draws. The library's own loop draws at the display's rate for as
// long as the viewer exists, which on software rendering keeps the web process at several cores
// for a player that barely moves. Here the idle player is drawn at a modest rate, at the
// display's rate only while it is turned by hand, and not at all while the page is hidden (a
// minimised or hidden window) or the canvas is off-screen.

/**
 * Frames a second of a viewer that nobody turns. The idle sway moves an arm's tip by about half
 * a pixel between two such frames, so it looks as smooth as at the display's rate, while on
 * software rendering every frame costs a composite of the whole window.
 */
export const idleFramesPerSecond = 10;

/** The longest step one frame takes, so that a viewer coming back does not jump. */
const longestStep = 0.25;

/**
 * Calls `draw` with the seconds since the last frame until the returned function is called.
 * The first frame is drawn at once, and again at once whenever the viewer is shown again.
 */
export function startViewerFrames(
  canvas: HTMLCanvasElement,
  draw: (seconds: number) => void,
  framesPerSecond: number = idleFramesPerSecond,
): () => void {
  let onScreen = true;
  let dragging = false;
  let stopped = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let frame: number | undefined;
  let last = performance.now();

  const shown = () => !stopped && onScreen && document.visibilityState !== "hidden";
  const cancel = () => {
    clearTimeout(timer);
    if (frame !== undefined) cancelAnimationFrame(frame);
    timer = frame = undefined;
  };
  const tick = () => {
    timer = frame = undefined;
    const now = performance.now();
    draw(Math.min(Math.max(0, (now - last) / 1000), longestStep));
    last = now;
    schedule();
  };
  function schedule() {
    cancel();
    if (dragging) frame = requestAnimationFrame(tick);
    else timer = setTimeout(tick, 1000 / framesPerSecond);
  }
  /** After a change: stops, takes the new pace, or draws at once for a viewer shown again. */
  const update = () => {
    if (!shown()) return cancel();
    if (timer !== undefined || frame !== undefined) return schedule();
    last = performance.now();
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
  const observer =
    typeof IntersectionObserver === "function"
      ? new IntersectionObserver((entries) => {
          onScreen = entries[entries.length - 1].isIntersecting;
          update();
        })
      : null;

  document.addEventListener("visibilitychange", update);
  canvas.addEventListener("pointerdown", onDown);
  window.addEventListener("pointerup", onUp);
  window.addEventListener("pointercancel", onUp);
  observer?.observe(canvas);
  update();

  return () => {
    stopped = true;
    cancel();
    observer?.disconnect();
    document.removeEventListener("visibilitychange", update);
    canvas.removeEventListener("pointerdown", onDown);
    window.removeEventListener("pointerup", onUp);
    window.removeEventListener("pointercancel", onUp);
  };
}
