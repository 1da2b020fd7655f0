// One tile of the grid: the small thumbnail (a shimmer until it has loaded, a faded symbol when
// it failed), the date on hover, the star and the delete control, which never opens the viewer.
// Its thumbnail waits in the queue by how near the tile is to the view.
import { Image as ImageIcon, Trash2 } from "lucide-react";
import { memo, useRef, useState } from "react";
import { StarButton, Skeleton } from "../../components/widgets";
import { useLocale, useT } from "../../i18n";
import { shotTime, type ScreenshotEntry } from "./screenshot_rules";
import { useThumbnail } from "./use_thumbnail";
import { placeOf } from "../../components/view_place";

export interface ScreenshotTileProps {
  entry: ScreenshotEntry;
  onOpen: (entry: ScreenshotEntry) => void;
  onStar: (entry: ScreenshotEntry) => void;
  onDelete: (entry: ScreenshotEntry) => void;
}

export const ScreenshotTile = memo(function ScreenshotTile({ entry, onOpen, onStar, onDelete }: ScreenshotTileProps) {
  const t = useT();
  const locale = useLocale();
  const box = useRef<HTMLDivElement | null>(null);
  const [place] = useState(() => placeOf(box));
  const thumb = useThumbnail(entry.path, false, place);
  const [shown, setShown] = useState<string | null>(null);
  const [broken, setBroken] = useState<string | null>(null);
  const failed = thumb.failed || (thumb.url !== null && broken === thumb.url);
  const loaded = thumb.url !== null && shown === thumb.url;
  return (
    <div ref={box} className={entry.starred ? "shot-tile starred" : "shot-tile"}>
      <button type="button" className="shot-tile-open" aria-label={entry.name} onClick={() => onOpen(entry)}>
        {!loaded && !failed && <Skeleton className="shot-tile-fill" />}
        {failed ? (
          <span className="shot-tile-failed" aria-hidden="true">
            <ImageIcon size={28} />
          </span>
        ) : (
          thumb.url !== null && (
            <img
              className={loaded ? "shot-tile-img loaded" : "shot-tile-img"}
              src={thumb.url}
              alt=""
              loading="lazy"
              decoding="async"
              draggable={false}
              onLoad={() => setShown(thumb.url)}
              onError={() => setBroken(thumb.url)}
            />
          )
        )}
        <span className="shot-tile-time">{shotTime(entry.modified, locale)}</span>
      </button>
      <span className="shot-tile-star">
        <StarButton starred={entry.starred} name={entry.name} onClick={() => onStar(entry)} />
      </span>
      <button
        type="button"
        className="shot-tile-delete"
        title={t("common.delete")}
        aria-label={t("common.deleteNamed", { name: entry.name })}
        onClick={() => onDelete(entry)}
      >
        <Trash2 size={14} aria-hidden="true" />
      </button>
    </div>
  );
});
