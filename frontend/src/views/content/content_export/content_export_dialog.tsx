// The content list export: the user picks a format and columns, the document is built here and
// the back end only writes it into the Downloads folder and shows it in the file manager.
import { Loader2, X } from "lucide-react";
import { useId, useState } from "react";
import { revealPath } from "../../../api/app";
import { writeExportFile } from "../../../api/sharing";
import { FrameDialog } from "../../../components/frame_dialog";
import { toast } from "../../../components/toasts";
import { ToggleRow, useDelayedClose } from "../../../components/widgets";
import { useT } from "../../../i18n";
import { failureText } from "../../../api/failure_text";
import { loadBodyCleaner } from "./clean_html";
import { allColumnsOn, exportItemOf, shownColumns, type ColumnSwitches, type ContentExportRow } from "./export_items";
import { buildDocument, exportFormat, type ExportFormatId } from "./export_formats";
import { ColumnChoice, FormatChoice } from "./export_options";
import { fetchDetails } from "./fetch_details";
import { readPageTheme } from "./page_theme";
import "./content_export.css";

export interface ContentExportDialogProps {
  /** The instance's name; "Content" when it is blank. Names the file and heads the document. */
  packName: string;
  instanceId: string;
  /** Every content row of the instance in the order `list_mods` answered, unfiltered. */
  rows: readonly ContentExportRow[];
  /** Runs after the exit animation, on "Cancel", the close button, Escape, the backdrop or a finished export. */
  onClose: () => void;
}

export function ContentExportDialog({ packName, instanceId, rows, onClose }: ContentExportDialogProps) {
  const t = useT();
  const titleId = useId();
  const { closing, close } = useDelayedClose(onClose);
  const [formatId, setFormatId] = useState<ExportFormatId>("html");
  const [columns, setColumns] = useState<ColumnSwitches>(allColumnsOn);
  const [embed, setEmbed] = useState(false);
  const [exporting, setExporting] = useState(false);
  const format = exportFormat(formatId);
  const name = packName.trim() || "Content";
  // Nothing closes the dialog while a document is being made.
  const dismiss = exporting ? undefined : close;
  // The page's own radios and switches send no input event: the frame is told of a choice made.
  const changed = formatId !== "html" || embed || Object.values(columns).some((on) => !on);

  const runExport = async () => {
    setExporting(true);
    try {
      const cards = format.canEmbed && embed;
      let items = rows.map(exportItemOf);
      if (columns.author || cards) items = await fetchDetails(instanceId, rows, items, cards, t);
      const cleanBody = cards ? await loadBodyCleaner() : undefined;
      const text = buildDocument(format.id, {
        packName: name,
        items,
        columns: shownColumns(columns),
        cards,
        cleanBody,
        theme: readPageTheme(),
      });
      const path = await writeExportFile(`${name} content`, format.ext, text);
      toast(t("exportContent.savedToast"), "success");
      revealPath(path).catch(() => undefined);
      close();
    } catch (failure) {
      toast(failureText(failure), "error");
    } finally {
      setExporting(false);
    }
  };

  return (
    <FrameDialog closing={closing} onDismiss={dismiss} labelledBy={titleId} width={460} layer="top" changed={changed}>
      <div className="dialog-head">
        <h2 id={titleId} className="dialog-title">
          {t("exportContent.title")}
        </h2>
        <button type="button" className="icon-btn" title={t("common.close")} aria-label={t("common.close")} onClick={dismiss}>
          <X size={16} aria-hidden="true" />
        </button>
      </div>
      <div className="dialog-body content-export-body">
        <FormatChoice formatId={formatId} onFormat={setFormatId} />
        <ColumnChoice columns={columns} onColumn={(column, on) => setColumns((current) => ({ ...current, [column]: on }))} />
        {format.canEmbed && (
          <ToggleRow label={t("exportContent.embed")} description={t("exportContent.embedHint")} checked={embed} onChange={setEmbed} />
        )}
        <p className="field-hint">{t("exportContent.countHint", { count: rows.length })}</p>
      </div>
      <div className="dialog-actions">
        <button type="button" className="btn btn-secondary" onClick={dismiss}>
          {t("common.cancel")}
        </button>
        <button type="button" className="btn vizad-btn" disabled={exporting || rows.length === 0} onClick={() => void runExport()}>
          {exporting && <Loader2 size={14} className="spin" aria-hidden="true" />}
          {t("exportContent.export")}
        </button>
      </div>
    </FrameDialog>
  );
}
