// A schematic's materials copied as text: "Copied" stands on the button for a moment, and a toast
// tells the outcome.
import { useEffect, useState } from "react";
import { failureText } from "../../../api/failure_text";
import { copyText } from "../../../api/shell";
import { toast } from "../../../components/toasts";
import { useT } from "../../../i18n";
import { materialsText } from "./schematic_browser_rules";
import type { Material } from "./browser_types";

/** How long "Copied" stands after a copy. */
export const copiedFor = 1800;

export function useMaterialsCopy() {
  const t = useT();
  const [copied, setCopied] = useState(false);
  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), copiedFor);
    return () => clearTimeout(timer);
  }, [copied]);

  const copyMaterials = async (materials: Material[]) => {
    try {
      await copyText(materialsText(materials));
      setCopied(true);
      toast(t("schematics.materialsCopied"), "success");
    } catch (failure) {
      toast(failureText(failure), "error");
    }
  };
  return { copied, copyMaterials };
}
