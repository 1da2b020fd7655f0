// A world card's banner: the world's icon over a blurred copy of itself, the hardcore badge and the
// star; a press on it opens the world's detail.
import { Skull } from "lucide-react";
import type { WorldRow } from "../../api/worlds";
import { StarButton } from "../../components/widgets";
import { useT } from "../../i18n";
import { WorldIcon } from "./world_icon";

export function WorldBanner({ world, src, onOpen, onStar }: { world: WorldRow; src: string | null; onOpen: () => void; onStar: () => void }) {
  const t = useT();
  return (
    <div className="world-banner" onClick={onOpen}>
      <div className="world-banner-bg" aria-hidden="true">
        <WorldIcon src={src} size={64} />
      </div>
      <WorldIcon src={src} size={64} className="world-banner-icon" />
      {world.hardcore && (
        <span className="world-hardcore-badge">
          <Skull size={12} aria-hidden="true" />
          {t("worlds.hardcore")}
        </span>
      )}
      <span className="world-card-star">
        <StarButton starred={world.starred === true} name={world.name} onClick={onStar} />
      </span>
    </div>
  );
}
