// The optional content of a pack: one check box per component, the defaults chosen at first.
import { Check, Download, Loader2, Package } from "lucide-react";
import { useState } from "react";
import { BackButton } from "../../components/widgets";
import { useT } from "../../i18n";
import type { OptionalComponent } from "./preflight";

export interface OptionalContentStepProps {
  title: string;
  components: OptionalComponent[];
  busy: boolean;
  onBack: () => void;
  /** The chosen ids in the order they were chosen, the defaults first. */
  onConfirm: (ids: string[]) => void;
}

/** By name, in lower case, with the locale's comparison. */
export function sortedComponents(components: readonly OptionalComponent[]): OptionalComponent[] {
  return [...components].sort((a, b) => a.name.toLowerCase().localeCompare(b.name.toLowerCase()));
}

export function OptionalContentStep({ title, components, busy, onBack, onConfirm }: OptionalContentStepProps) {
  const t = useT();
  const [chosen, setChosen] = useState<string[]>(() => components.filter((entry) => entry.default).map((entry) => entry.id));
  const sorted = sortedComponents(components);
  const toggle = (id: string) =>
    setChosen((current) => (current.includes(id) ? current.filter((entry) => entry !== id) : [...current, id]));
  const total = components.length;

  return (
    <div className="preflight-step">
      <div className="preflight-head">
        <BackButton title={t("common.back")} disabled={busy} onClick={onBack} />
        <Package size={18} className="preflight-head-icon" aria-hidden="true" />
        <div className="preflight-head-text">
          <h3 className="preflight-title">{t("optionalMods.title")}</h3>
          <div className="add-instance-muted">{t("optionalMods.subtitle", { title, count: total })}</div>
        </div>
      </div>
      <div className="preflight-tools">
        <span className="add-instance-muted">{t("optionalMods.selectedCount", { selected: chosen.length, total })}</span>
        <button
          type="button"
          className="btn btn-sm btn-ghost"
          disabled={busy || chosen.length === total}
          onClick={() => setChosen((current) => [...current, ...sorted.map((entry) => entry.id).filter((id) => !current.includes(id))])}
        >
          {t("addInstance.selectAll")}
        </button>
        <button type="button" className="btn btn-sm btn-ghost" disabled={busy || chosen.length === 0} onClick={() => setChosen([])}>
          {t("mods.none")}
        </button>
      </div>
      <div className="preflight-list menu-scroll">
        {sorted.map((entry) => {
          const on = chosen.includes(entry.id);
          return (
            <button
              key={entry.id}
              type="button"
              role="checkbox"
              aria-checked={on}
              className={on ? "preflight-option on" : "preflight-option"}
              disabled={busy}
              onClick={() => toggle(entry.id)}
            >
              <span className="preflight-box" aria-hidden="true">
                {on && <Check size={12} />}
              </span>
              <span className="preflight-option-text">
                <span className="preflight-option-name">
                  {entry.name}
                  {entry.side !== null && entry.side !== "both" && <span className="preflight-badge">{entry.side}</span>}
                </span>
                {entry.description !== "" && <span className="add-instance-muted">{entry.description}</span>}
              </span>
            </button>
          );
        })}
      </div>
      <div className="add-instance-actions">
        <button type="button" className="btn btn-primary" disabled={busy} onClick={() => onConfirm(chosen)}>
          {busy ? <Loader2 size={16} className="spin" aria-hidden="true" /> : <Download size={16} aria-hidden="true" />}
          {chosen.length === 0 ? t("optionalMods.installNoExtras") : t("optionalMods.installWithExtras", { count: chosen.length })}
        </button>
      </div>
    </div>
  );
}
