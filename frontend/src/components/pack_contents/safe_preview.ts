// The description preview: the text is escaped whole, and only a short list of bare formatting
// tags is turned back into markup, so nothing a user pastes can carry attributes or scripts.

const allowedTags = ["h1", "h2", "h3", "b", "strong", "i", "em", "ul", "li", "br"];

// An escaped tag of the list: opening, closing, spaced or self-closing, in any case. What stands
// between the name and the end is dropped; it cannot hold an escaped "&", so it ends at the first "&gt;".
const escapedTag = new RegExp(`&lt;(/?)(${allowedTags.join("|")})(?:\\s[^&]*?)?/?&gt;`, "gi");

export function previewHtml(text: string): string {
  const escaped = text.replaceAll("&", "&amp;").replaceAll("<", "&lt;").replaceAll(">", "&gt;");
  return escaped
    .replace(escapedTag, (_whole, slash: string, tag: string) => `<${slash}${tag.toLowerCase()}>`)
    .replace(/\r?\n/g, "<br>");
}
