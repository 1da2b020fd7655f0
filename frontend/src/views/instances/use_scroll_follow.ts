// The window follows its scrolling area for the list's whole life: each scroll and resize, End and
// Home, and a change of the list's or the area's size.
import { useLayoutEffect, type RefObject } from "react";
import { flushSync } from "react-dom";
import { pinningKeys, pinOf, pins, place, releasing, scrollingAncestor, windowsOf } from "./scroll_area";
import type { WindowRefs } from "./use_window_plan";

/** How long a scroll is still for before the window draws no more ahead of it than behind. */
const settleMs = 200;

export function useScrollFollow(
  { list, scroller, travel }: Pick<WindowRefs, "list" | "scroller" | "travel">,
  recompute: RefObject<() => void>,
  measure: RefObject<() => void>,
) {
  useLayoutEffect(() => {
    const element = list.current;
    if (!element) return;
    scroller.current = scrollingAncestor(element);
    // A scroll is drawn at once, so that rows coming into view are there in the frame that shows
    // them; a change of size (the list's own, as rows are drawn) is left to the next render, so
    // that it does not set off the observer again within the frame.
    const target: HTMLElement | Window = scroller.current ?? window;
    const windows = windowsOf.get(target) ?? new Set();
    windowsOf.set(target, windows);
    windows.add(recompute);
    travel.current.at = target instanceof Window ? target.scrollY : target.scrollTop;
    const position = () => (target instanceof Window ? target.scrollY : target.scrollTop);
    const follow = () => {
      const moving = travel.current;
      const at = position();
      if (at !== moving.at) {
        moving.sign = Math.sign(at - moving.at);
        moving.at = at;
        window.clearTimeout(moving.settle);
        moving.settle = window.setTimeout(() => {
          moving.sign = 0;
          recompute.current();
        }, settleMs);
      }
      flushSync(() => recompute.current());
    };
    // A scroll the browser animates (PageDown, a wheel) can step again after the frame's scroll
    // event and before it is painted; while one moves, each frame also checks before it paints.
    let chasing = 0;
    const chase = () => {
      chasing = 0;
      if (position() !== travel.current.at) follow();
      if (travel.current.sign !== 0) chasing = requestAnimationFrame(chase);
    };
    const onScroll = () => {
      follow();
      if (chasing === 0) chasing = requestAnimationFrame(chase);
    };
    target.addEventListener("scroll", onScroll, { passive: true });
    window.addEventListener("resize", follow);
    // End and Home go to the end and the start at once, with the rows there drawn before the
    // frame shows them; listened for on the window, after the page's own handlers had their say.
    const onKey = (event: KeyboardEvent) => {
      const pin = pinOf(event, scroller.current);
      if (pin === null) {
        pins.delete(target);
        return;
      }
      if (!pinningKeys.has(event)) {
        pinningKeys.add(event);
        event.preventDefault();
        pins.set(target, pin);
        place(target, pin);
      }
      flushSync(() => recompute.current());
    };
    const release = () => pins.delete(target);
    window.addEventListener("keydown", onKey);
    for (const kind of releasing) window.addEventListener(kind, release, { passive: true });
    const observer = typeof ResizeObserver === "function" ? new ResizeObserver(() => measure.current()) : null;
    observer?.observe(element);
    if (scroller.current) observer?.observe(scroller.current);
    return () => {
      target.removeEventListener("scroll", onScroll);
      cancelAnimationFrame(chasing);
      window.removeEventListener("resize", follow);
      window.removeEventListener("keydown", onKey);
      windows.delete(recompute);
      for (const kind of releasing) window.removeEventListener(kind, release);
      release();
      observer?.disconnect();
      window.clearTimeout(travel.current.settle);
    };
  }, []);
}
