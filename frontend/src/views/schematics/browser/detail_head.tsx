// The head of a schematic's page: the lines under its title (excerpt, converted note, facts, the
// watched site's notice) and its buttons (Add, or Uninstall and Convert for the installed copy).
import { Download, Eye, Star } from "lucide-react";
import { Spinner } from "../../../components/browse";
import { formatNumber, useLocale, useT } from "../../../i18n";
import { isConvertible } from "../formats";
import { isConverted, type InstalledSchematic } from "../schematic_rules";
import { compactCount, uploadDate, watchedProvider } from "./schematic_browser_rules";
import type { SchematicDetail as Detail, SchematicHit } from "./browser_types";

export function DetailActions(props: {
  hit: SchematicHit;
  copy: InstalledSchematic | null;
  busy: boolean;
  onAdd: () => void;
  onUninstall: (copy: InstalledSchematic) => void;
  onConvert: (copy: InstalledSchematic) => void;
}) {
  const { copy, busy } = props;
  const t = useT();
  if (!copy)
    return (
      <button type="button" className="btn btn-primary" disabled={busy} onClick={props.onAdd}>
        {busy && <Spinner size={14} />}
        {props.hit.source === watchedProvider ? t("schematics.continueOnSite") : t("common.add")}
      </button>
    );
  return (
    <>
      <button type="button" className="btn btn-secondary" disabled={busy} onClick={() => props.onUninstall(copy)}>
        {t("schematics.uninstall")}
      </button>
      <button
        type="button"
        className="btn btn-primary"
        disabled={busy || !isConvertible(copy.format)}
        title={isConvertible(copy.format) ? t("schematics.convert") : t("schematics.convertUnsupported", { format: copy.format })}
        onClick={() => props.onConvert(copy)}
      >
        {t("schematics.convert")}
      </button>
    </>
  );
}

export function DetailSubtitle({ hit, detail, copy }: { hit: SchematicHit; detail: Detail | null; copy: InstalledSchematic | null }) {
  const t = useT();
  return (
    <>
      {(detail?.excerpt || hit.description) && <div className="schematic-excerpt">{detail?.excerpt || hit.description}</div>}
      {copy && isConverted(copy) && (
        <div className="schematic-converted-note">
          {t("schematics.convertedFromTo", { original: copy.original_format ?? "", format: copy.format })}
        </div>
      )}
      <DetailFacts hit={hit} detail={detail} />
      {hit.source === watchedProvider && <div className="schematic-notice">{t("schematics.minecraftBrowseWarning")}</div>}
    </>
  );
}

function DetailFacts({ hit, detail }: { hit: SchematicHit; detail: Detail | null }) {
  const t = useT();
  const locale = useLocale();
  const downloads = typeof detail?.downloads === "number" ? detail.downloads : (hit.downloads ?? 0);
  return (
    <div className="schematic-facts">
      {(detail?.author || hit.author) && <span>{`${t("schematics.by")} ${detail?.author || hit.author}`}</span>}
      {detail?.uploaded_at && <span>{uploadDate(detail.uploaded_at, locale)}</span>}
      {detail?.supports_views && typeof detail.views === "number" && (
        <span>
          <Eye size={12} aria-hidden="true" /> {compactCount(detail.views, locale)}
        </span>
      )}
      <span>
        <Download size={12} aria-hidden="true" /> {compactCount(downloads, locale)}
      </span>
      {typeof detail?.rating === "number" && (
        <span>
          <Star size={12} aria-hidden="true" /> {formatNumber(detail.rating, locale, { minimumFractionDigits: 1, maximumFractionDigits: 1 })}
        </span>
      )}
    </div>
  );
}
