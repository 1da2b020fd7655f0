// One line of a details list: its label on the left, its value on the right.
import type { ReactNode } from "react";

export function InfoRow({ label, value }: { label: ReactNode; value: ReactNode }) {
  return (
    <div className="info-row">
      <span className="info-row-label">{label}</span>
      <span className="info-row-value selectable">{value}</span>
    </div>
  );
}
