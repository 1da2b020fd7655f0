// Which schematic formats a file can be turned into. `mcstructure` files are listed but the back
// end converts only between these four.

export const convertibleFormats = ["nbt", "schem", "litematic", "schematic"] as const;

export const isConvertible = (format: string): boolean => (convertibleFormats as readonly string[]).includes(format.toLowerCase());

/** What a file of this format may be converted to: the other convertible formats, in their order. */
export function convertTargets(format: string): string[] {
  const own = format.toLowerCase();
  return convertibleFormats.filter((entry) => entry !== own);
}

/**
 * The formats offered for a download: those the instance accepts from the provider (in that
 * order) that the schematic is served in, or that a conversion reaches from a served format.
 */
export function targetFormats(accepted: readonly string[], served: readonly string[]): string[] {
  const servedLower = served.map((entry) => entry.toLowerCase());
  const convertibleServed = servedLower.some(isConvertible);
  return accepted.filter((format) => servedLower.includes(format.toLowerCase()) || (convertibleServed && isConvertible(format)));
}

/** The chooser's buttons: with nothing to offer it still shows `schem`. */
export const offeredFormats = (formats: readonly string[]): string[] => (formats.length > 0 ? [...formats] : ["schem"]);
