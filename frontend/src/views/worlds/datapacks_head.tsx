// The datapacks dialog's head: back from a project's page, the title (the project's, or the
// world's datapacks), the source badge or the world's name, the tab switch and the close button.
import { Boxes, X } from "lucide-react";
import { SourceBadge, type BrowseHit } from "../../components/browse";
import { BackButton, SegmentedControl, type SegmentOption } from "../../components/widgets";
import { useT } from "../../i18n";

export type DatapacksTab = "installed" | "browse";

export interface DatapacksHeadProps {
  titleId: string;
  /** The project whose page is shown, if any. */
  detail: BrowseHit | null;
  worldName: string;
  tab: DatapacksTab;
  onTab: (tab: DatapacksTab) => void;
  onBack: () => void;
  onClose: () => void;
}

export function DatapacksHead({ titleId, detail, worldName, tab, onTab, onBack, onClose }: DatapacksHeadProps) {
  const t = useT();
  const tabOptions: SegmentOption<DatapacksTab>[] = [
    { id: "installed", label: t("datapacks.installed") },
    { id: "browse", label: t("datapacks.browse") },
  ];
  return (
    <div className="dialog-head datapacks-head">
      {detail !== null && <BackButton onClick={onBack} title={t("common.back")} />}
      <Boxes size={18} aria-hidden="true" />
      <h2 id={titleId} className="dialog-title datapacks-title">
        {detail !== null ? detail.title : t("worlds.datapacks")}
      </h2>
      {detail !== null ? <SourceBadge source={detail.source} /> : <span className="datapacks-world text-muted">· {worldName}</span>}
      {detail === null && <SegmentedControl size="sm" value={tab} onChange={onTab} options={tabOptions} />}
      <button type="button" className="icon-btn" title={t("common.close")} aria-label={t("common.close")} onClick={onClose}>
        <X size={16} aria-hidden="true" />
      </button>
    </div>
  );
}
