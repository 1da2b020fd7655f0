// Project bodies rendered to static HTML by the Markdown view's own dialect and sanitiser, without
// the highlighter: the exported page carries no highlighter styles. Loaded with the first card export.
import { renderToStaticMarkup } from "react-dom/server";
import Markdown from "react-markdown";
import { remarkPlugins, sanitizingRehypePlugins } from "../../../components/markdown_render";

export function markdownToHtml(markdown: string): string {
  return renderToStaticMarkup(
    <Markdown remarkPlugins={remarkPlugins} rehypePlugins={sanitizingRehypePlugins}>
      {markdown}
    </Markdown>,
  );
}
