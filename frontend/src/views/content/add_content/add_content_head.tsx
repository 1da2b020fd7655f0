// The add-content browser's head: back from a project's page, the title (the project's, or "Add
// content"), the source badge or the source switch, and the close button.
import { X } from "lucide-react";
import { SourceBadge, type BrowseHit } from "../../../components/browse";
import { BackButton, SegmentedControl, type SegmentOption } from "../../../components/widgets";
import { useT } from "../../../i18n";
import type { ContentSource } from "./browser_rules";

export interface AddContentHeadProps {
  titleId: string;
  /** The project whose page is shown, if any. */
  detail: BrowseHit | null;
  source: ContentSource;
  onSource: (source: ContentSource) => void;
  onBack: () => void;
  onClose: () => void;
}

export function AddContentHead({ titleId, detail, source, onSource, onBack, onClose }: AddContentHeadProps) {
  const t = useT();
  const sourceOptions: SegmentOption<ContentSource>[] = [
    { id: "modrinth", label: t("mods.modrinth") },
    { id: "curseforge", label: t("mods.curseforge") },
  ];
  return (
    <div className="dialog-head add-content-head">
      {detail !== null && <BackButton onClick={onBack} title={t("common.back")} />}
      <h2 id={titleId} className="dialog-title add-content-title">
        {detail !== null ? detail.title : t("mods.addContent")}
      </h2>
      {detail !== null ? (
        <SourceBadge source={detail.source} />
      ) : (
        <SegmentedControl size="sm" value={source} onChange={onSource} options={sourceOptions} />
      )}
      <button type="button" className="icon-btn" title={t("common.close")} aria-label={t("common.close")} onClick={onClose}>
        <X size={16} aria-hidden="true" />
      </button>
    </div>
  );
}
