// Step one: the three format cards, each in its own accent, and the unsup switch for packwiz.
import { Check, FileArchive, Layers, Package } from "lucide-react";
import type { CSSProperties } from "react";
import { Switch } from "../../components/widgets";
import { useT } from "../../i18n";
import { packExportTexts } from "../../i18n/fixed_texts";
import { accentStyle, exportFormats, type ExportFormat } from "./export_formats";

const k = "instanceSettings.export.modal.";

const icons: Record<ExportFormat, typeof Package> = { packwiz: Layers, modrinth: Package, curseforge: FileArchive };

export interface FormatStepProps {
  format: ExportFormat;
  unsup: boolean;
  onChoose: (format: ExportFormat) => void;
  onUnsup: (on: boolean) => void;
}

export function FormatStep({ format, unsup, onChoose, onUnsup }: FormatStepProps) {
  const t = useT();
  return (
    <div className="pack-export-step">
      <h3 className="pack-export-step-title">{t(k + "stepFormat")}</h3>
      <div className="pack-export-formats">
        {exportFormats.map((entry) => {
          const Icon = icons[entry.id];
          const chosen = entry.id === format;
          return (
            <button
              key={entry.id}
              type="button"
              className={`pack-export-format${chosen ? " active" : ""}`}
              style={accentStyle(entry.id) as CSSProperties}
              aria-pressed={chosen}
              data-format={entry.id}
              onClick={() => onChoose(entry.id)}
            >
              <Icon size={20} aria-hidden="true" className="pack-export-format-icon" />
              <span className="pack-export-format-title">{entry.titleKey ? t(entry.titleKey) : packExportTexts.packwizTitle}</span>
              <span className="pack-export-format-desc muted">{t(entry.descKey)}</span>
              {chosen && <Check size={14} aria-hidden="true" className="pack-export-format-check" />}
            </button>
          );
        })}
      </div>
      {format === "packwiz" && (
        <div className="toggle-row">
          <div className="toggle-row-text">
            <div className="toggle-row-label">{t(k + "unsupTitle")}</div>
            <div className="toggle-row-description">{t(k + "unsupDesc")}</div>
          </div>
          <Switch checked={unsup} onChange={onUnsup} ariaLabel={t(k + "unsupTitle")} />
        </div>
      )}
    </div>
  );
}
