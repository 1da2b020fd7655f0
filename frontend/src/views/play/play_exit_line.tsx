// The line under the play button once a run has ended: stopped by the player, or the code the game
// crashed with.
import { TriangleAlert } from "lucide-react";
import { useT } from "../../i18n";

export function PlayExitLine({ ended, stopped, exitCode }: { ended: boolean; stopped?: boolean; exitCode?: number | null }) {
  const t = useT();
  if (ended && stopped) {
    return (
      <p className="play-exit play-exit-stopped text-muted" role="status">
        {t("play.gameStopped")}
      </p>
    );
  }
  if (!ended || exitCode == null) return null;
  return (
    <p className="play-exit text-danger" role="status">
      <TriangleAlert size={14} aria-hidden />
      {t("play.exitedWithCode", { code: exitCode })}
    </p>
  );
}
