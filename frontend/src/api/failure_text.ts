// The text of a failed call, as the page shows and words it: an Error's message, else the value.
export function failureText(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure);
}
