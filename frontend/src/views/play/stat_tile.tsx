import type { LucideIcon } from "lucide-react";

export function StatTile({ icon: Icon, label, value }: { icon: LucideIcon; label: string; value: string }) {
  return (
    <div className="card stat-tile">
      <div className="stat-tile-label">
        <Icon size={12} aria-hidden />
        {label}
      </div>
      <div className="stat-tile-value">{value}</div>
    </div>
  );
}
