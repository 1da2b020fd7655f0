// Operation ids for long work that the front end starts and follows by its events, and the test
// for a failure that only says the user cancelled that work.

/**
 * A random UUID; where the web view offers none (it does so only on secure pages), the prefix,
 * the time in milliseconds and a random fraction, which makes clashes unlikely enough.
 */
export function makeOperationId(prefix: string): string {
  const source = globalThis.crypto;
  if (source && typeof source.randomUUID === "function") {
    try {
      return source.randomUUID();
    } catch {
      // Refused outside a secure context: fall through to the other form.
    }
  }
  return `${prefix}-${Date.now()}-${Math.random()}`;
}

/** A cancelled job fails with a text that contains "cancel"; screens stay silent about it. */
export function isCancelled(failure: unknown): boolean {
  const text = failure instanceof Error ? failure.message : String(failure);
  return text.toLowerCase().includes("cancel");
}
