// The skin page's left column: the shown look on a live player with its name, and the buttons to
// edit the selected preset and to save the shown skin.
import { textureAddress } from "../../components/texture_address";
import { useT } from "../../i18n";
import { PlayerViewer } from "./player_viewer";
import type { SkinPreset } from "./skin_data";
import type { SkinLook } from "./skin_library_rules";

export interface SkinSidePanelProps {
  look: SkinLook;
  onEdit: (preset: SkinPreset) => void;
  onExport: () => void;
}

export function SkinSidePanel({ look, onEdit, onExport }: SkinSidePanelProps) {
  const t = useT();
  const { shown, texture, cape } = look;
  return (
    <div className="skin-side">
      <span className="skin-name-tag">{look.displayName}</span>
      <PlayerViewer
        texture={texture ? textureAddress(texture) : null}
        model={look.model}
        cape={cape ? textureAddress(cape) : null}
        width={210}
        height={300}
      />
      <p className="skin-hint">{t("skin.dragToRotate")}</p>
      {shown && <p className="skin-shown-name">{shown.name}</p>}
      <div className="skin-side-actions">
        <button type="button" className="btn btn-secondary btn-sm" disabled={!shown} onClick={() => shown && onEdit(shown)}>
          {t("skin.editSkin")}
        </button>
        <button type="button" className="btn btn-secondary btn-sm" onClick={onExport}>
          {t("skin.saveSkin")}
        </button>
      </div>
    </div>
  );
}
