// Animated show and hide that keeps the content mounted: the grid row animates between zero and
// the content's natural height, with nothing measured by script.
import type { ReactNode } from "react";

export function Collapsible({ open, children }: { open: boolean; children?: ReactNode }) {
  return (
    <div className={open ? "collapsible open" : "collapsible"} aria-hidden={!open} inert={!open}>
      <div className="collapsible-inner">{children}</div>
    </div>
  );
}
