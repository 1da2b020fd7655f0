// A full-width action of a settings card. An asynchronous action blocks further clicks until
// it settles, so that one press never starts the work twice.
import { useEffect, useRef, useState, type ReactNode } from "react";

export interface ActionButtonProps {
  children?: ReactNode;
  icon?: ReactNode;
  onClick?: () => void;
  onClickAsync?: () => Promise<unknown>;
  disabled?: boolean;
  danger?: boolean;
}

export function ActionButton({ children, icon, onClick, onClickAsync, disabled = false, danger = false }: ActionButtonProps) {
  const [busy, setBusy] = useState(false);
  const mounted = useRef(true);
  useEffect(
    () => () => {
      mounted.current = false;
    },
    [],
  );

  const run = () => {
    if (disabled || busy) return;
    if (!onClickAsync) {
      onClick?.();
      return;
    }
    setBusy(true);
    // The action reports its own failures; a rejection here only ends the busy state.
    onClickAsync()
      .catch(() => undefined)
      .finally(() => {
        if (mounted.current) setBusy(false);
      });
  };

  return (
    <button
      type="button"
      className={danger ? "action-btn danger" : "action-btn"}
      disabled={disabled}
      aria-busy={busy || undefined}
      onClick={run}
    >
      {icon}
      <span>{children}</span>
    </button>
  );
}
