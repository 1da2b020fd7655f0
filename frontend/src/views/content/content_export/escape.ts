// Escaping for the exported documents' markup.

/** HTML text and attribute escaping; the ampersand goes first so that no entity is escaped twice. */
export function escapeHtml(value: string): string {
  return value.replaceAll("&", "&amp;").replaceAll("<", "&lt;").replaceAll(">", "&gt;").replaceAll('"', "&quot;");
}
