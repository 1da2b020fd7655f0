// How long ago a project changed, in whole days rounded down; the same English in every language.

const dayMs = 86_400_000;

/** Empty for a date that cannot be read; a date in the future reads as today. */
export function formatAge(dateText: string | null | undefined, now: number = Date.now()): string {
  if (!dateText) return "";
  const then = Date.parse(dateText);
  if (Number.isNaN(then)) return "";
  const days = Math.max(0, Math.floor((now - then) / dayMs));
  if (days < 1) return "today";
  if (days < 30) return `${days}d ago`;
  if (days < 365) return `${Math.floor(days / 30)}mo ago`;
  return `${Math.floor(days / 365)}y ago`;
}
