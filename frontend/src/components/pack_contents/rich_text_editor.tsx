// A description text area with a small formatting toolbar and a safe preview.
import { useRef, useState } from "react";
import { useT } from "../../i18n";
import { previewHtml } from "./safe_preview";

export interface RichTextEditorProps {
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
  /** The formatting toolbar and the preview. */
  rich: boolean;
  rows?: number;
}

const k = "instanceSettings.export.modal.";

type Tool = { label: string; key: string } & ({ wrap: string } | { insert: string });

const tools: Tool[] = [
  { label: "B", key: "fmt_b", wrap: "b" },
  { label: "I", key: "fmt_i", wrap: "i" },
  { label: "H1", key: "fmt_h1", wrap: "h1" },
  { label: "H2", key: "fmt_h2", wrap: "h2" },
  { label: "H3", key: "fmt_h3", wrap: "h3" },
  { label: "•", key: "fmt_ul", insert: "<ul>\n  <li></li>\n</ul>\n" },
  { label: "↵", key: "fmt_br", insert: "<br>\n" },
];

/** The text after a tool, and the selection to restore. */
export function applyTool(value: string, start: number, end: number, tool: Tool): { value: string; start: number; end: number } {
  if ("wrap" in tool) {
    const open = `<${tool.wrap}>`;
    const next = `${value.slice(0, start)}${open}${value.slice(start, end)}</${tool.wrap}>${value.slice(end)}`;
    return { value: next, start: start + open.length, end: end + open.length };
  }
  const next = `${value.slice(0, start)}${tool.insert}${value.slice(end)}`;
  const cursor = start + tool.insert.length;
  return { value: next, start: cursor, end: cursor };
}

export function RichTextEditor({ value, onChange, placeholder, rich, rows = 2 }: RichTextEditorProps) {
  const t = useT();
  const area = useRef<HTMLTextAreaElement | null>(null);
  const [previewing, setPreviewing] = useState(false);

  const use = (tool: Tool) => {
    const element = area.current;
    if (!element) return;
    const result = applyTool(value, element.selectionStart, element.selectionEnd, tool);
    onChange(result.value);
    // After React has written the new value, the selection goes back where the tool leaves it.
    requestAnimationFrame(() => {
      element.focus();
      element.setSelectionRange(result.start, result.end);
    });
  };

  return (
    <div className="rich-editor">
      {rich && (
        <div className="rich-toolbar" role="toolbar">
          {!previewing &&
            tools.map((tool) => (
              <button
                key={tool.key}
                type="button"
                className="rich-tool"
                title={t(k + tool.key)}
                aria-label={t(k + tool.key)}
                // Keeps the text area focused and its selection intact.
                onMouseDown={(event) => event.preventDefault()}
                onClick={() => use(tool)}
              >
                {tool.label}
              </button>
            ))}
          <button type="button" className="rich-tool rich-tool-preview" onClick={() => setPreviewing((shown) => !shown)}>
            {previewing ? t(k + "fmt_edit") : t(k + "fmt_preview")}
          </button>
        </div>
      )}
      {rich && previewing ? (
        value.trim() === "" ? (
          <div className="rich-preview muted">{t(k + "fmt_emptyPreview")}</div>
        ) : (
          // Escaped whole; only bare formatting tags come back (see previewHtml).
          <div className="rich-preview" dangerouslySetInnerHTML={{ __html: previewHtml(value) }} />
        )
      ) : (
        <textarea
          ref={area}
          className="text-input rich-area"
          rows={rows}
          value={value}
          placeholder={placeholder}
          onChange={(event) => onChange(event.target.value)}
        />
      )}
    </div>
  );
}
