// A project body (third-party Markdown with raw HTML) as HTML fit for a page opened from disk.
// The Markdown view's sanitiser runs first; the removals below are a second fence on its output.

/** Blank lines around the inside of collapsible blocks, so that the Markdown in them is rendered. */
export function openDetailsBlocks(markdown: string): string {
  return markdown
    .replace(/(<details(?:\s[^>]*)?>)[ \t]*/gi, "$1\n\n")
    .replace(/(<summary(?:\s[^>]*)?>[\s\S]*?<\/summary\s*>)[ \t]*/gi, "$1\n\n")
    .replace(/[ \t]*(<\/details\s*>)/gi, "\n\n$1");
}

const removedElements = "script,style,iframe,object,embed,form,input,button,textarea,select,meta,link,base";

function unsafeAttribute(attribute: Attr): boolean {
  const name = attribute.name.toLowerCase();
  if (name.startsWith("on") || name === "srcdoc" || name === "style") return true;
  if (name !== "href" && name !== "src") return false;
  const value = attribute.value.trim().toLowerCase();
  return value.startsWith("javascript:") || value.startsWith("data:text/html");
}

/** Strips what must never reach the page from rendered HTML; an unparsable text gives nothing. */
export function cleanRenderedHtml(html: string): string {
  try {
    // An inert document: nothing in it loads or runs while it is being cleaned.
    const doc = new DOMParser().parseFromString('<div id="vexora-export-root"></div>', "text/html");
    const root = doc.getElementById("vexora-export-root")!;
    root.innerHTML = html;
    for (const element of root.querySelectorAll(removedElements)) element.remove();
    for (const element of root.querySelectorAll("*")) {
      for (const attribute of [...element.attributes]) if (unsafeAttribute(attribute)) element.removeAttribute(attribute.name);
      if (element.localName === "a") {
        element.setAttribute("target", "_blank");
        element.setAttribute("rel", "noopener noreferrer");
      }
    }
    return root.innerHTML;
  } catch {
    return "";
  }
}

/** Loads the Markdown renderer and answers the body cleaner of the cards. */
export async function loadBodyCleaner(): Promise<(body: string) => string> {
  const { markdownToHtml } = await import("./markdown_static");
  return (body) => cleanRenderedHtml(markdownToHtml(openDetailsBlocks(body)));
}
