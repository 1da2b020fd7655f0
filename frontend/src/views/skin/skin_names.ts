// The naming rules of the skin library: names are compared without regard to case.

const fold = (name: string) => name.trim().toLowerCase();

/** The name, or the name followed by " (n)" from 2 up, unused among the saved names. */
export function uniqueName(name: string, taken: readonly string[]): string {
  const used = new Set(taken.map(fold));
  if (!used.has(fold(name))) return name;
  for (let n = 2; ; n++) {
    const candidate = `${name} (${n})`;
    if (!used.has(fold(candidate))) return candidate;
  }
}

/** A copy's name: the base without a trailing " (n)", then the smallest free " (n)" from 1. */
export function duplicateName(name: string, taken: readonly string[]): string {
  const base = name.replace(/\s*\(\d+\)\s*$/, "").trim() || name;
  const used = new Set(taken.map(fold));
  for (let n = 1; ; n++) {
    const candidate = `${base} (${n})`;
    if (!used.has(fold(candidate))) return candidate;
  }
}

export type NameProblem = "empty" | "used" | null;

/** Why a preset name cannot be saved; the preset being edited does not count against itself. */
export function nameProblem(
  name: string,
  presets: readonly { id: string; name: string }[],
  editingId: string | null,
): NameProblem {
  const trimmed = fold(name);
  if (trimmed === "") return "empty";
  return presets.some((preset) => preset.id !== editingId && fold(preset.name) === trimmed) ? "used" : null;
}

/** The address with `v` set to a time, so that an image cached under the old address is fetched again. */
export function withVersion(address: string, now: number = Date.now()): string {
  return `${address}${address.includes("?") ? "&" : "?"}v=${now}`;
}

export const isWebAddress = (texture: string) => /^https?:\/\//i.test(texture);

/** The files a drop or the picker gives that are PNG images, in their order. */
export function pngFiles(files: readonly File[]): File[] {
  return files.filter((file) => /\.png$/i.test(file.name) || file.type === "image/png");
}

/** A file's name without its extension. */
export function baseName(fileName: string): string {
  const dot = fileName.lastIndexOf(".");
  return dot > 0 ? fileName.slice(0, dot) : fileName;
}
