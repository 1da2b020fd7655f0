// The share column's folding "Advanced" box.
import { ChevronDown } from "lucide-react";
import type { ReactNode } from "react";
import { Collapsible } from "../../components/widgets";
import { useT } from "../../i18n";

export function AdvancedBox({ open, onOpen, children }: { open: boolean; onOpen: (open: boolean) => void; children: ReactNode }) {
  const t = useT();
  return (
    <div className="share-advanced">
      <button type="button" className="share-advanced-head" aria-expanded={open} onClick={() => onOpen(!open)}>
        <span>{t("share.advanced")}</span>
        <ChevronDown size={14} aria-hidden="true" className={open ? "share-chevron open" : "share-chevron"} />
      </button>
      <Collapsible open={open}>
        <div className="share-advanced-body">{children}</div>
      </Collapsible>
    </div>
  );
}
