// The latency as four bars, a spinner while pinging, or a crossed-out signal without an answer.
import { Loader2, WifiOff } from "lucide-react";
import { formatNumber, useLocale, withUnit } from "../../i18n";
import { signalBars, signalTone } from "./server_rules";
import type { ServerState } from "./server_types";

const barHeights = [3, 6, 9, 12];

export function SignalBars({ state }: { state: ServerState }) {
  const locale = useLocale();
  if (state === "loading") return <Loader2 size={12} className="spin server-signal-idle" aria-hidden="true" />;
  if (!state || !state.online) return <WifiOff size={12} className="server-signal-off" aria-hidden="true" />;
  const lit = signalBars(state.ping_ms);
  const label = withUnit(formatNumber(state.ping_ms, locale, { useGrouping: false }), "milliseconds", locale);
  // A picture of the latency, named by it.
  return (
    <span className={`server-signal ${signalTone(lit)}`} role="img" title={label} aria-label={label} data-bars={lit}>
      {barHeights.map((height, index) => (
        <span key={height} className={index < lit ? "server-bar lit" : "server-bar"} style={{ height }} />
      ))}
    </span>
  );
}
