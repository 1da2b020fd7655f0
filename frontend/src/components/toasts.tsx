// Toast notifications: three module-level functions that any code may call, and the stack that
// the root mounts once. The functions hand a message to every mounted stack; with none mounted
// the message is lost.
import { CircleCheck, Download, Info, TriangleAlert, X, type LucideIcon } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useT } from "../i18n";

export type ToastKind = "success" | "error" | "info";

export interface Toast {
  id: number;
  kind: ToastKind | "progress";
  message: string;
  /** Progress toasts only: the operation the toast belongs to. */
  key?: string;
  /** Progress toasts only: per cent done, or null while the amount of work is unknown. */
  progress?: number | null;
  /** Never dismissed by time. */
  sticky: boolean;
  onCancel?: () => void;
  /** The exact text behind a failure's plain message, shown on request. */
  detail?: string;
}

export type ToastMessage =
  | { type: "add"; toast: Toast }
  | { type: "upsert"; toast: Toast }
  | { type: "remove"; key: string };

export const toastLifetime = 4500;
export const toastLifetimeAfterHover = 2500;
export const toastsShown = 5;

const stacks = new Set<(message: ToastMessage) => void>();
let lastId = 0;

function send(message: ToastMessage): void {
  for (const stack of [...stacks]) {
    try {
      stack(message);
    } catch {
      // A notice must never break its caller.
    }
  }
}

export function toast(message: string, kind: ToastKind = "info", detail?: string): void {
  send({ type: "add", toast: { id: ++lastId, kind, message, sticky: false, ...(detail !== undefined ? { detail } : {}) } });
}

/** Raises or updates the sticky toast of the operation named by `key`. */
export function progressToast(key: string, message: string, progress: number | null, onCancel?: () => void): void {
  send({
    type: "upsert",
    toast: { id: ++lastId, kind: "progress", message, key, progress, sticky: true, onCancel },
  });
}

/** Removes every toast with that key; toasts without a key are never touched. */
export function dismissToast(key: string): void {
  send({ type: "remove", key });
}

/** One stack's list and its dismissal timers, apart from drawing. */
export interface ToastList {
  apply(message: ToastMessage): void;
  close(id: number): void;
  pointerEnter(id: number): void;
  pointerLeave(id: number): void;
  dispose(): void;
}

export function createToastList(onChange: (toasts: Toast[]) => void): ToastList {
  let list: Toast[] = [];
  const timers = new Map<number, ReturnType<typeof setTimeout>>();

  const show = (next: Toast[]) => {
    list = next;
    onChange(list);
  };
  const removeId = (id: number) => {
    // A toast pushed out earlier is gone already: its late timer changes nothing.
    if (list.some((entry) => entry.id === id)) show(list.filter((entry) => entry.id !== id));
  };
  const startTimer = (id: number, delay: number) => {
    timers.set(
      id,
      setTimeout(() => {
        timers.delete(id);
        removeId(id);
      }, delay),
    );
  };
  const clearTimer = (id: number) => {
    const timer = timers.get(id);
    if (timer === undefined) return;
    clearTimeout(timer);
    timers.delete(id);
  };
  const append = (entry: Toast) => show([...list.slice(-(toastsShown - 1)), entry]);

  return {
    apply(message) {
      if (message.type === "add") {
        append(message.toast);
        if (!message.toast.sticky) startTimer(message.toast.id, toastLifetime);
      } else if (message.type === "upsert") {
        const at = list.findIndex((entry) => entry.key === message.toast.key);
        if (at < 0) {
          append(message.toast);
          return;
        }
        // The replacement keeps the old id, and with it its place, its element and any timer.
        const next = [...list];
        next[at] = { ...message.toast, id: list[at].id };
        show(next);
      } else if (list.some((entry) => entry.key === message.key)) {
        show(list.filter((entry) => entry.key !== message.key));
      }
    },
    close(id) {
      clearTimer(id);
      removeId(id);
    },
    pointerEnter(id) {
      clearTimer(id);
    },
    pointerLeave(id) {
      const entry = list.find((candidate) => candidate.id === id);
      if (entry && !entry.sticky && !timers.has(id)) startTimer(id, toastLifetimeAfterHover);
    },
    dispose() {
      timers.forEach((timer) => clearTimeout(timer));
      timers.clear();
    },
  };
}

const icons: Record<Toast["kind"], LucideIcon> = {
  success: CircleCheck,
  error: TriangleAlert,
  info: Info,
  progress: Download,
};

/** Message text with its line breaks kept as breaks. */
function lines(message: string) {
  return message.split(/\r?\n/).flatMap((line, index) => (index === 0 ? [line] : [<br key={index} />, line]));
}

function ToastCard({ entry, list }: { entry: Toast; list: ToastList }) {
  const t = useT();
  const [open, setOpen] = useState(false);
  const Icon = icons[entry.kind];
  const progress = entry.kind === "progress" ? (entry.progress ?? null) : undefined;
  const unknown = progress === null;
  const filled = typeof progress === "number" ? Math.min(100, Math.max(0, progress)) : 40;
  return (
    <div
      className={`toast toast-${entry.kind} rise`}
      role={entry.kind === "error" ? "alert" : "status"}
      data-toast-id={entry.id}
      onPointerEnter={() => list.pointerEnter(entry.id)}
      onPointerLeave={() => list.pointerLeave(entry.id)}
    >
      <div className="toast-row">
        <Icon className={unknown ? "toast-icon pulse" : "toast-icon"} size={16} aria-hidden="true" />
        <div className="toast-message">{lines(entry.message)}</div>
        {typeof progress === "number" && <span className="toast-percent">{`${progress}%`}</span>}
        <button
          type="button"
          className="toast-close"
          aria-label={t("common.close")}
          onClick={() => list.close(entry.id)}
        >
          <X size={14} aria-hidden="true" />
        </button>
      </div>
      {progress !== undefined && (
        <div className="toast-bar">
          <div className="toast-bar-fill progress-fill" style={{ width: `${filled}%` }} />
        </div>
      )}
      {entry.detail !== undefined && (
        <>
          <button type="button" className="toast-detail-toggle" aria-expanded={open} onClick={() => setOpen(!open)}>
            {t("error.details")}
          </button>
          {open && <div className="toast-detail selectable">{entry.detail}</div>}
        </>
      )}
      {entry.onCancel && (
        <div className="toast-actions">
          <button type="button" className="toast-cancel" onClick={() => entry.onCancel?.()}>
            {t("common.cancel")}
          </button>
        </div>
      )}
    </div>
  );
}

/** The toasts, newest at the bottom; mounted once by the root for the page's whole life. */
export function ToastStack() {
  const [toasts, setToasts] = useState<Toast[]>([]);
  const [list, setList] = useState<ToastList | null>(null);
  const mounted = useRef(false);

  useEffect(() => {
    mounted.current = true;
    const created = createToastList((next) => {
      if (mounted.current) setToasts(next);
    });
    stacks.add(created.apply);
    setList(created);
    return () => {
      mounted.current = false;
      stacks.delete(created.apply);
      created.dispose();
    };
  }, []);

  return (
    <div className="toast-stack" aria-live="polite">
      {list && toasts.map((entry) => <ToastCard key={entry.id} entry={entry} list={list} />)}
    </div>
  );
}
