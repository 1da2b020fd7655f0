// The Markdown pipeline itself, loaded with the first Markdown text shown: the parser, the HTML
// sanitiser and the highlighter's grammars make up about half of the page's script.
import type { MouseEvent } from "react";
import Markdown, { type Components, type Options } from "react-markdown";
import rehypeHighlight from "rehype-highlight";
import rehypeRaw from "rehype-raw";
import rehypeSanitize from "rehype-sanitize";
import remarkGfm from "remark-gfm";
import { openExternal } from "../api/shell";

export const remarkPlugins: Options["remarkPlugins"] = [remarkGfm];
/** Raw HTML becomes elements, then the sanitiser (default schema) removes what is not allowed. */
export const sanitizingRehypePlugins = [rehypeRaw, rehypeSanitize] satisfies Options["rehypePlugins"];
// Order matters: the highlighter adds its own classes only after the sanitiser, which would strip
// them. Unknown languages stay plain: the highlighter only notes them.
const rehypePlugins: Options["rehypePlugins"] = [...sanitizingRehypePlugins, [rehypeHighlight, { detect: true }]];

/** Links never navigate the page itself: they open in the system browser. */
function openLink(event: MouseEvent<HTMLAnchorElement>): void {
  event.preventDefault();
  const href = event.currentTarget.getAttribute("href");
  if (href) openExternal(href).catch(() => undefined);
}

const components: Components = {
  a: ({ node: _node, ...props }) => <a {...props} onClick={openLink} />,
};

export default function MarkdownRender({ children }: { children: string }) {
  // The address filter is react-markdown's default: only schemeless, http(s), irc(s), mailto and
  // xmpp addresses are kept.
  return (
    <Markdown remarkPlugins={remarkPlugins} rehypePlugins={rehypePlugins} components={components}>
      {children}
    </Markdown>
  );
}
