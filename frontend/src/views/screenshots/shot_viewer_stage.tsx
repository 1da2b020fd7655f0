// The screenshot viewer's stage: the picture (its spinner while it loads, the failure note) and
// the steps to its neighbours in the shown list.
import { ChevronLeft, ChevronRight, Image as ImageIcon, Loader2 } from "lucide-react";
import { useT } from "../../i18n";

export interface ShotViewerStageProps {
  name: string;
  /** The picture's address once known. */
  url: string | null;
  failed: boolean;
  /** The picture has loaded: the spinner goes. */
  shown: boolean;
  count: number;
  onLoad: () => void;
  onError: () => void;
  onStep: (step: number) => void;
}

export function ShotViewerStage({ name, url, failed, shown, count, onLoad, onError, onStep }: ShotViewerStageProps) {
  const t = useT();
  return (
    <div className="shot-viewer-stage">
      {failed ? (
        <div className="shot-viewer-failed">
          <ImageIcon size={40} aria-hidden="true" />
          <span>{t("screenshots.loadFailed")}</span>
        </div>
      ) : (
        <>
          {!shown && <Loader2 size={28} className="spin shot-viewer-spinner" aria-hidden="true" />}
          {url !== null && (
            <img key={url} className={shown ? "shot-viewer-img loaded" : "shot-viewer-img"} src={url} alt={name} draggable={false} onLoad={onLoad} onError={onError} />
          )}
        </>
      )}
      {count > 1 && (
        <>
          <button type="button" className="shot-viewer-step prev" aria-label={t("schematics.previousImage")} onClick={() => onStep(-1)}>
            <ChevronLeft size={22} aria-hidden="true" />
          </button>
          <button type="button" className="shot-viewer-step next" aria-label={t("schematics.nextImage")} onClick={() => onStep(1)}>
            <ChevronRight size={22} aria-hidden="true" />
          </button>
        </>
      )}
    </div>
  );
}
