// The skin library's presets: the Add skin card, then a card for each saved preset; the default
// skins' sections below them, each a new preset's seed.
import { ChevronDown, ChevronRight, Loader2, Plus } from "lucide-react";
import * as api from "../../api";
import { textureAddress } from "../../components/texture_address";
import { useT } from "../../i18n";
import { PresetCard, PreviewPicture } from "./preset_card";
import type { DefaultSection, DefaultSkin, SkinPreset, ProfileLook } from "./skin_data";
import { capeUrl, type SkinLook } from "./skin_library_rules";

export interface SkinPresetGridProps {
  look: SkinLook;
  profile: ProfileLook | null;
  busy: boolean;
  onAdd: () => void;
  onOpen: (preset: SkinPreset) => void;
  onDuplicate: (preset: SkinPreset) => void;
  onDelete: (preset: SkinPreset) => void;
  onApply: (preset: SkinPreset) => void;
}

export function SkinPresetGrid({ look, profile, busy, onAdd, onOpen, onDuplicate, onDelete, onApply }: SkinPresetGridProps) {
  const t = useT();
  return (
    <div className="skin-grid">
      <button type="button" className="skin-card skin-add" onClick={onAdd}>
        {busy ? <Loader2 size={22} className="spin" /> : <Plus size={22} />}
        <span className="skin-card-name">{t("skin.addSkin")}</span>
        <span className="skin-hint">{t("skin.dragDropHint")}</span>
      </button>
      {look.presets.map((preset) => {
        const cape = capeUrl(profile, preset.cape_id);
        return (
          <PresetCard
            key={preset.id}
            name={preset.name}
            request={{ texture: api.fileSrc(preset.file), model: preset.model, cape: cape ? textureAddress(cape) : null }}
            selected={preset.id === look.selectedId}
            onOpen={() => onOpen(preset)}
            onDuplicate={() => onDuplicate(preset)}
            onDelete={() => onDelete(preset)}
            onApply={() => onApply(preset)}
          />
        );
      })}
    </div>
  );
}

export interface DefaultSkinSectionsProps {
  sections: readonly DefaultSection[];
  collapsed: ReadonlySet<number>;
  onToggle: (index: number) => void;
  onChoose: (skin: DefaultSkin) => void;
}

export function DefaultSkinSections({ sections, collapsed, onToggle, onChoose }: DefaultSkinSectionsProps) {
  const t = useT();
  return (
    <>
      {sections.map((section, index) => (
        <div key={`${index}:${section.header}`}>
          <button type="button" className="skin-section-title" aria-expanded={!collapsed.has(index)} onClick={() => onToggle(index)}>
            {collapsed.has(index) ? <ChevronRight size={14} /> : <ChevronDown size={14} />}
            {section.header}
          </button>
          {!collapsed.has(index) && (
            <div className="skin-grid">
              {section.skins.map((skin) => (
                <button
                  key={skin.name}
                  type="button"
                  className="skin-card"
                  title={t("skin.newPresetFrom", { name: skin.name })}
                  data-testid="skin-default"
                  onClick={() => onChoose(skin)}
                >
                  <PreviewPicture request={{ texture: textureAddress(skin.texture), model: skin.model, cape: null }} />
                  <span className="skin-card-name">{skin.name}</span>
                </button>
              ))}
            </div>
          )}
        </div>
      ))}
    </>
  );
}
