// One installed schematic: picture, title, file name, format badge, provider line and the convert
// and remove buttons. A row from a provider opens the browser on that schematic from its title,
// as a press anywhere else on the row does.
import { ExternalLink, FileBox, RefreshCcw, Trash2 } from "lucide-react";
import { useState } from "react";
import { CachedImage } from "../../components/browse";
import { useT } from "../../i18n";
import { isConvertible } from "./formats";
import { providerAccentStyle, providerLabel } from "./providers";
import { isConverted, isFromProvider, type InstalledSchematic } from "./schematic_rules";

export interface SchematicRowProps {
  row: InstalledSchematic;
  light: boolean;
  onOpen(row: InstalledSchematic): void;
  onConvert(row: InstalledSchematic): void;
  onRemove(row: InstalledSchematic): void;
}

function RowPicture({ url }: { url: string | null | undefined }) {
  const [failed, setFailed] = useState<string | null>(null);
  return (
    <span className="schematic-row-icon">
      {url && failed !== url ? <CachedImage src={url} loading="lazy" onError={() => setFailed(url)} /> : <FileBox size={18} aria-hidden="true" />}
    </span>
  );
}

export function SchematicRow({ row, light, onOpen, onConvert, onRemove }: SchematicRowProps) {
  const t = useT();
  const fromProvider = isFromProvider(row);
  const converted = isConverted(row);
  const original = row.original_format ?? "";
  // A file of the launcher's own has no provider colours; an unknown provider takes the default ones.
  const paletted = Boolean(row.source) && row.source !== "local";

  return (
    <li className="schematic-item" style={paletted ? providerAccentStyle(row.source!, light) : undefined}>
      <div className={fromProvider ? "schematic-row clickable" : "schematic-row"} onClick={fromProvider ? () => onOpen(row) : undefined}>
        <RowPicture url={row.image_url} />
        <div className="schematic-row-text">
          <div className="schematic-row-name">
            {fromProvider ? (
              <button
                type="button"
                className="schematic-row-title name-button"
                onClick={(event) => {
                  event.stopPropagation();
                  onOpen(row);
                }}
              >
                {row.title}
              </button>
            ) : (
              <span className="schematic-row-title">{row.title}</span>
            )}
            <span className="schematic-row-file" title={row.filename}>
              {row.filename}
            </span>
            {fromProvider && <ExternalLink size={12} className="schematic-row-link" aria-hidden="true" />}
            {converted ? (
              <span className="schematic-format converted" title={t("schematics.convertedFromTo", { original, format: row.format })}>
                {`${t("schematics.converted")} .${original} → .${row.format}`}
              </span>
            ) : (
              <span className="schematic-format">.{row.format}</span>
            )}
          </div>
          <div className="schematic-row-sub text-muted">
            {fromProvider ? (
              <span className="schematic-provider-badge">{providerLabel(row.source!)}</span>
            ) : (
              <span className="schematic-local-tag">{t("schematics.local")}</span>
            )}
            {row.description && <span className="schematic-row-description">{row.description}</span>}
            {row.author && <span className="schematic-row-author">{`· ${t("schematics.by")} ${row.author}`}</span>}
          </div>
        </div>
        <div className="schematic-row-controls">
          {isConvertible(row.format) && (
            <button
              type="button"
              className="icon-btn"
              title={t("schematics.convertTooltip")}
              aria-label={t("schematics.convertTooltip")}
              onClick={(event) => {
                event.stopPropagation();
                onConvert(row);
              }}
            >
              <RefreshCcw size={15} aria-hidden="true" />
            </button>
          )}
          <button
            type="button"
            className="icon-btn"
            title={t("common.remove")}
            aria-label={t("common.removeNamed", { name: row.title })}
            onClick={(event) => {
              event.stopPropagation();
              onRemove(row);
            }}
          >
            <Trash2 size={15} aria-hidden="true" />
          </button>
        </div>
      </div>
    </li>
  );
}
