// What shows while the preflight runs: the stage, and for the download its share of the bytes.
import { Loader2 } from "lucide-react";
import { useT } from "../../i18n";
import type { PreflightStage } from "./use_preflight_run";

const stageKeys: Record<string, string> = {
  download: "preflight.downloading",
  optional: "preflight.checkingOptional",
  blocked: "preflight.checkingBlocked",
};

/** The rounded share of a download, or null when the total is unknown (the bar then idles). */
export function downloadShare(stage: PreflightStage | null): number | null {
  if (stage?.stage !== "download" || stage.total <= 0) return null;
  return Math.round((stage.current / stage.total) * 100);
}

export function PreflightProgress({ stage }: { stage: PreflightStage | null }) {
  const t = useT();
  const share = downloadShare(stage);
  return (
    <div className="preflight-progress" role="status">
      <Loader2 size={28} className="spin preflight-spinner" aria-hidden="true" />
      <div className="preflight-stage">{t(stageKeys[stage?.stage ?? ""] ?? "preflight.preparing")}</div>
      {stage?.stage === "download" && (
        <div className="preflight-bar-wrap">
          <div className={share === null ? "preflight-bar indeterminate" : "preflight-bar"}>
            <div className="preflight-bar-fill" style={{ width: `${share ?? 40}%` }} />
          </div>
          {share !== null && <div className="preflight-percent">{`${share}%`}</div>}
        </div>
      )}
    </div>
  );
}
