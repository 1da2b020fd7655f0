// The platform's name in its own colours.
import { sourceLabel } from "../../api/links";

export function SourceBadge({ source }: { source: string }) {
  const platform = source === "curseforge" ? "curseforge" : "modrinth";
  return <span className={`source-badge badge-${platform}`}>{sourceLabel(source)}</span>;
}
