// The refresh button in a card's corner: spins while the refresh runs and a little after.
import { RefreshCw } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useT } from "../../i18n";

export const spinTail = 400;

export function CardRefreshButton({ onRefresh }: { onRefresh?: () => Promise<unknown> }) {
  const t = useT();
  const [spinning, setSpinning] = useState(false);
  const gone = useRef(false);
  useEffect(() => {
    gone.current = false;
    return () => {
      gone.current = true;
    };
  }, []);
  if (!onRefresh) return null;

  const refresh = () => {
    if (spinning) return;
    setSpinning(true);
    const settle = () =>
      setTimeout(() => {
        if (!gone.current) setSpinning(false);
      }, spinTail);
    onRefresh().then(settle, settle);
  };

  return (
    <button
      type="button"
      className={`icon-btn card-refresh${spinning ? " card-refresh-on" : ""}`}
      title={t("common.refresh")}
      aria-label={t("common.refresh")}
      onClick={refresh}
    >
      <RefreshCw size={14} className={spinning ? "spin" : undefined} aria-hidden />
    </button>
  );
}
