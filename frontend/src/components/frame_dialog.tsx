// The modal frame of the dialogs: the theme's dialog backdrop and panel with its motion classes,
// a focus layer (the focus moves in, stays in and goes back to the opener), Escape for the dialog
// on top, and a mouse-down on the backdrop, which a dialog whose fields the player has changed
// ignores, so that a press beside it never throws a typed form away (its Cancel, close button
// and Escape still close it).
import { useEffect, useLayoutEffect, useRef, type ReactNode, type RefObject } from "react";
import { createPortal } from "react-dom";
import { useFocusLayer } from "./focus_layer";
import "./frame_dialog.css";

export interface FrameDialogProps {
  /** The exit animation runs (from `useDelayedClose`). */
  closing: boolean;
  /** Escape and a mouse-down on the backdrop; without it the dialog ignores both. */
  onDismiss?: () => void;
  /** Escape alone, for a dialog whose Escape first leaves a sub-page; default `onDismiss`. */
  onEscape?: () => void;
  /** The id of the element that names the dialog. */
  labelledBy: string;
  /** Pixels (at most the backdrop's width), or a CSS width of its own. */
  width: number | string;
  /** The sign-in dialog stands over every other dialog (the accounts dialog, the onboarding). */
  layer?: "base" | "top";
  /**
   * The player changed what the dialog holds through controls that send no input event (the
   * page's own selects and switches); typing, ticking and native selects are seen by the frame.
   */
  changed?: boolean;
  children: ReactNode;
}

// The open frame dialogs, newest last: Escape is for the one on top only.
const openDialogs: object[] = [];

/**
 * Opens the panel centred, then holds its top edge there: a panel that grows (an error line
 * appears) grows downwards, so nothing moves under the pointer. It moves up only as far as it
 * must to stay inside the window; a window resize centres it afresh.
 */
function useKeptTop(panel: RefObject<HTMLDivElement | null>): void {
  useLayoutEffect(() => {
    const element = panel.current;
    const backdrop = element?.parentElement;
    if (!element || !backdrop) return;
    let opened: number | null = null;
    const place = () => {
      const style = getComputedStyle(backdrop);
      const room = backdrop.clientHeight - parseFloat(style.paddingTop || "0") - parseFloat(style.paddingBottom || "0");
      const height = element.offsetHeight;
      if (opened === null) opened = Math.max(0, (room - height) / 2);
      element.style.marginTop = `${Math.max(0, Math.min(opened, room - height))}px`;
    };
    backdrop.style.alignItems = "flex-start";
    place();
    const observer = typeof ResizeObserver === "function" ? new ResizeObserver(place) : null;
    observer?.observe(element);
    const onResize = () => {
      opened = null;
      place();
    };
    window.addEventListener("resize", onResize);
    return () => {
      observer?.disconnect();
      window.removeEventListener("resize", onResize);
    };
  }, [panel]);
}

export function FrameDialog({ closing, onDismiss, onEscape, labelledBy, width, layer = "base", changed = false, children }: FrameDialogProps) {
  const dismiss = useRef(onDismiss);
  dismiss.current = onDismiss;
  // Any input event from a field of the panel: the dialog holds the player's work from then on.
  const edited = useRef(false);
  const changedNow = useRef(changed);
  changedNow.current = changed;
  const escape = useRef(onEscape);
  escape.current = onEscape;
  const panel = useRef<HTMLDivElement>(null);
  useKeptTop(panel);
  const layerRef = useFocusLayer(layer === "top" ? "top" : "dialog");

  useEffect(() => {
    const entry = {};
    openDialogs.push(entry);
    // On the document, so that the root's Escape (which leaves the play view) does not see it.
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || openDialogs[openDialogs.length - 1] !== entry) return;
      event.stopPropagation();
      (escape.current ?? dismiss.current)?.();
    };
    document.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("keydown", onKey);
      openDialogs.splice(openDialogs.indexOf(entry), 1);
    };
  }, []);

  // In the body, so that no region's overflow or stacking clips the backdrop.
  return createPortal(
    <div
      ref={layerRef}
      className={`dialog-backdrop${layer === "top" ? " frame-dialog-top" : ""} ${closing ? "modal-overlay-out" : "modal-overlay"}`}
      onMouseDown={(event) => {
        if (event.target === event.currentTarget && !changedNow.current && !edited.current) dismiss.current?.();
      }}
    >
      <div
        ref={panel}
        className="dialog-panel"
        role="dialog"
        aria-modal="true"
        aria-labelledby={labelledBy}
        style={{ width: typeof width === "number" ? `min(${width}px, 100%)` : width }}
        onInput={() => {
          edited.current = true;
        }}
      >
        {children}
      </div>
    </div>,
    document.body,
  );
}
