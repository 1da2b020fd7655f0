// Values the schematic browser's tests share.
import type { ProviderEntry } from "../../src/views/schematics/browser/browser_types";

/** A provider that is on, with the formats it offers and those it serves natively. */
export const provider = (id: string, formats: string[], native_formats: string[] = []): ProviderEntry => ({
  id,
  label: id,
  enabled: true,
  formats,
  native_formats,
  recommended_format: null,
});
