// The content export's choices: the document's format, and the columns it includes.
import { AlignLeft, Braces, FileCode, FileText, Sheet, type LucideIcon } from "lucide-react";
import { ToggleRow } from "../../../components/widgets";
import { useT } from "../../../i18n";
import type { ColumnId, ColumnSwitches } from "./export_items";
import { exportFormats, type ExportFormatId } from "./export_formats";

const symbols: Record<ExportFormatId, LucideIcon> = {
  html: FileCode,
  markdown: FileText,
  text: AlignLeft,
  csv: Sheet,
  json: Braces,
};

const columnLabels: Record<ColumnId, string> = {
  version: "exportContent.colVersion",
  filename: "exportContent.colFilename",
  author: "exportContent.colAuthor",
  url: "exportContent.colUrl",
};

export function FormatChoice({ formatId, onFormat }: { formatId: ExportFormatId; onFormat: (id: ExportFormatId) => void }) {
  const t = useT();
  return (
    <div className="content-export-group">
      <div className="field-label">{t("exportContent.format")}</div>
      <div className="content-export-formats" role="radiogroup" aria-label={t("exportContent.format")}>
        {exportFormats.map((entry) => {
          const Glyph = symbols[entry.id];
          const chosen = entry.id === formatId;
          return (
            <button
              key={entry.id}
              type="button"
              role="radio"
              aria-checked={chosen}
              className={`content-export-format pressable${chosen ? " chosen" : ""}`}
              onClick={() => onFormat(entry.id)}
            >
              <Glyph size={18} aria-hidden="true" />
              {entry.id === "text" ? t("exportContent.formatText") : entry.label}
            </button>
          );
        })}
      </div>
    </div>
  );
}

export function ColumnChoice({ columns, onColumn }: { columns: ColumnSwitches; onColumn: (column: ColumnId, on: boolean) => void }) {
  const t = useT();
  return (
    <div className="content-export-group">
      <div className="field-label">{t("exportContent.include")}</div>
      {(Object.keys(columnLabels) as ColumnId[]).map((column) => (
        <ToggleRow key={column} label={t(columnLabels[column])} checked={columns[column]} onChange={(on) => onColumn(column, on)} />
      ))}
    </div>
  );
}
