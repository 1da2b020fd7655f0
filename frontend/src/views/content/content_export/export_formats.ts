// The five document formats and which of them can be laid out as cards.
import { contentExportTexts } from "../../../i18n/fixed_texts";
import type { DocumentInput } from "./document_input";
import { htmlDocument } from "./html_format";
import { markdownDocument } from "./markdown_format";
import { csvDocument, jsonDocument, textDocument } from "./plain_formats";

export type ExportFormatId = "html" | "markdown" | "text" | "csv" | "json";

export interface ExportFormat {
  id: ExportFormatId;
  label: string;
  ext: string;
  canEmbed: boolean;
  build: (input: DocumentInput) => string;
}

export const exportFormats: readonly ExportFormat[] = [
  { id: "html", label: contentExportTexts.formatHtml, ext: "html", canEmbed: true, build: htmlDocument },
  { id: "markdown", label: contentExportTexts.formatMarkdown, ext: "md", canEmbed: true, build: markdownDocument },
  // The one name that is a word of the page: the dialog shows it in the page's language.
  { id: "text", label: "Plain text", ext: "txt", canEmbed: false, build: textDocument },
  { id: "csv", label: contentExportTexts.formatCsv, ext: "csv", canEmbed: false, build: csvDocument },
  { id: "json", label: contentExportTexts.formatJson, ext: "json", canEmbed: false, build: jsonDocument },
];

export function exportFormat(id: ExportFormatId): ExportFormat {
  return exportFormats.find((format) => format.id === id)!;
}

/** The document text; cards only where the format can hold them. */
export function buildDocument(id: ExportFormatId, input: DocumentInput): string {
  const format = exportFormat(id);
  return format.build({ ...input, cards: input.cards && format.canEmbed });
}
