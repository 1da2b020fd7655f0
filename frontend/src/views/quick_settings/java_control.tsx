// Which Java the instance starts with.
import { Select } from "../../components/widgets";
import { useT } from "../../i18n";
import type { QuickControlProps } from "./control_props";
import { javaChange, javaValue, type JavaChoice } from "./quick_rules";

export function JavaControl({ instance, patch }: QuickControlProps) {
  const t = useT();
  const options: { value: JavaChoice; label: string }[] = [
    { value: "default", label: t("instanceSettings.java.default") },
    { value: "auto", label: t("instanceSettings.java.auto") },
    { value: "system", label: t("instanceSettings.java.system") },
    { value: "custom", label: t("instanceSettings.java.custom") },
  ];
  return (
    <Select
      value={javaValue(instance)}
      options={options}
      onChange={(choice) => patch(javaChange(choice))}
      ariaLabel={t("instanceSettings.java.title")}
    />
  );
}
