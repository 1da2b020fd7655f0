// What the progress box shows for the latest publish event: the stage's text and the bar.
import { formatSize } from "../../components/pack_contents";
import type { TFunction } from "../../i18n";
import type { PublishProgress } from "../../api/commands.generated";

const stageKeys: Readonly<Record<string, string>> = {
  writing: "share.stageWriting",
  commit: "share.stageCommit",
  ref: "share.stageRef",
};

export function stageText(t: TFunction, progress: PublishProgress | null): string {
  return t(stageKeys[progress?.stage ?? ""] ?? "share.stageStart");
}

export interface ProgressBar {
  /** 0 to 1. */
  fraction: number;
  /** A full bar whose work cannot be measured. */
  pulse: boolean;
  /** "done / total", only while a byte total is known. */
  sizes: string | null;
}

/** Stages that move bytes. */
const byteStages = new Set(["upload", "start"]);

export function progressBar(progress: PublishProgress | null, locale = "en"): ProgressBar {
  if (progress === null) return { fraction: 0, pulse: false, sizes: null };
  if (!byteStages.has(progress.stage)) return { fraction: 1, pulse: true, sizes: null };
  const { done_bytes: done, total_bytes: total } = progress;
  return {
    fraction: total > 0 ? Math.min(1, done / total) : 0,
    pulse: false,
    sizes: total > 0 ? `${formatSize(done, locale)} / ${formatSize(total, locale)}` : null,
  };
}
