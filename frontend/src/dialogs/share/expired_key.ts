// Failure texts of a publish that mean the stored access key no longer works: the dialog then asks
// for a new one instead of showing the text.
const expiredKeyPatterns: readonly RegExp[] = [
  /\b401\b/,
  /bad credentials/,
  /unauthorized/,
  /invalid[\s_-]*token/,
  /token[\s_-]*(?:is[\s_-]*)?(?:expired|revoked)/,
  /requires authentication/,
];

export function isExpiredKeyText(text: string): boolean {
  const lower = text.toLowerCase();
  return expiredKeyPatterns.some((pattern) => pattern.test(lower));
}
