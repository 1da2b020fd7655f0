// The browser's head: back from a detail, its title, the provider tabs or the detail's provider,
// and the close button.
import { X } from "lucide-react";
import { BackButton, SegmentedControl } from "../../../components/widgets";
import { useT } from "../../../i18n";
import { providerLabel } from "../providers";
import type { ProviderEntry, SchematicHit } from "./browser_types";

export interface BrowserHeadProps {
  titleId: string;
  detail: SchematicHit | null;
  providers: readonly ProviderEntry[];
  provider: string;
  onBack: () => void;
  onProvider: (provider: string) => void;
  onClose: () => void;
}

export function BrowserHead({ titleId, detail, providers, provider, onBack, onProvider, onClose }: BrowserHeadProps) {
  const t = useT();
  return (
    <div className="dialog-head schematic-browser-head">
      {detail !== null && <BackButton onClick={onBack} title={t("common.back")} />}
      <h2 id={titleId} className="dialog-title schematic-browser-title">
        {detail !== null ? detail.title : t("schematics.addSchematics")}
      </h2>
      {detail !== null ? (
        <span className="schematic-provider-badge">{providerLabel(detail.source)}</span>
      ) : (
        providers.length > 0 && (
          <SegmentedControl
            size="sm"
            value={provider}
            onChange={onProvider}
            options={providers.map((candidate) => ({ id: candidate.id, label: candidate.label }))}
          />
        )
      )}
      <button type="button" className="icon-btn" title={t("common.close")} aria-label={t("common.close")} onClick={onClose}>
        <X size={16} aria-hidden="true" />
      </button>
    </div>
  );
}
