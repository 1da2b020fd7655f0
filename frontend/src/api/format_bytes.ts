const units = ["B", "KB", "MB", "GB", "TB"];

/** A human-readable size: "0 B" below one byte, else one decimal for every unit above bytes. */
export function formatBytes(count: number | null | undefined): string {
  if (count == null || !(count >= 1)) return "0 B";
  // Counted by comparison, not by logarithm, which lands just below whole powers of 1024.
  let index = 0;
  while (index < units.length - 1 && count >= 1024 ** (index + 1)) index++;
  const scaled = count / 1024 ** index;
  return `${index === 0 ? scaled.toFixed(0) : scaled.toFixed(1)} ${units[index]}`;
}
