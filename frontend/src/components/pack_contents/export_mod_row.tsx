// One mod of a pack's contents: include it, and make it optional or tie it to flavor choices.
import { Check, Image as ImageIcon, Package, Sparkles } from "lucide-react";
import { useState } from "react";
import { sourceLabel } from "../../api/links";
import { useT } from "../../i18n";
import { Switch } from "../widgets";
import { modMode, type ModMode } from "./contents_edits";
import type { ExportModEntry, FlatChoice, OptionalSpec } from "./contents_rules";
import { RichDescriptionField } from "./rich_description_field";
import { TriStateBox } from "./tri_state_box";

export interface ExportModRowProps {
  mod: ExportModEntry;
  icon: string | null;
  checked: boolean;
  optional: OptionalSpec | null;
  /** The format stores optional defaults and descriptions. */
  supportsMeta: boolean;
  /** Unsup flavors are on. */
  unsup: boolean;
  choices: readonly FlatChoice[];
  assigned: readonly string[];
  onToggle: () => void;
  onToggleOptional: () => void;
  onSetMode: (mode: ModMode) => void;
  onToggleAssign: (choiceId: string) => void;
  onSetDefault: (value: boolean) => void;
  onSetDesc: (text: string) => void;
}

const k = "instanceSettings.export.modal.";

export function CategoryIcon({ category }: { category: string }) {
  if (category === "resourcepacks") return <ImageIcon size={16} aria-hidden="true" />;
  if (category === "shaderpacks") return <Sparkles size={16} aria-hidden="true" />;
  return <Package size={16} aria-hidden="true" />;
}

/** Choices under their group names, in the order of the groups. */
function byGroup(choices: readonly FlatChoice[]): { groupId: string; groupName: string; entries: FlatChoice[] }[] {
  const groups: { groupId: string; groupName: string; entries: FlatChoice[] }[] = [];
  for (const entry of choices) {
    const last = groups[groups.length - 1];
    if (last?.groupId === entry.groupId) last.entries.push(entry);
    else groups.push({ groupId: entry.groupId, groupName: entry.groupName, entries: [entry] });
  }
  return groups;
}

export function ExportModRow(props: ExportModRowProps) {
  const { mod, icon, checked, optional, supportsMeta, unsup, choices, assigned } = props;
  const t = useT();
  const [iconFailed, setIconFailed] = useState(false);
  const [flavorPicked, setFlavorPicked] = useState(false);
  const mode = modMode(assigned, optional, flavorPicked);
  const highlighted = checked && (optional !== null || assigned.length > 0);
  const source = mod.source === "local" ? t(k + "sourceLocal") : sourceLabel(mod.source);

  const setMode = (next: ModMode) => {
    setFlavorPicked(next === "flavor");
    props.onSetMode(next);
  };

  return (
    <div className={`export-mod${highlighted ? " export-mod-marked" : ""}`} data-mode={mode}>
      <div className="export-mod-row">
        <button type="button" className="export-mod-main" aria-pressed={checked} onClick={props.onToggle}>
          <TriStateBox state={checked ? "all" : "none"} />
          <span className="export-mod-icon">
            {icon && !iconFailed ? (
              <img src={icon} alt="" onError={() => setIconFailed(true)} />
            ) : (
              <CategoryIcon category={mod.category} />
            )}
          </span>
          <span className="export-mod-name" title={mod.name}>
            {mod.name}
          </span>
        </button>
        <span className={`export-mod-source source-${mod.source}`}>{source}</span>
        {checked && unsup && (
          <span className="export-mod-modes" role="group">
            {(["always", "optional", "flavor"] as const).map((entry) => (
              <button
                key={entry}
                type="button"
                className={`chip-btn${mode === entry ? " active" : ""}`}
                aria-pressed={mode === entry}
                onClick={() => setMode(entry)}
              >
                {t(k + "mode_" + entry)}
                {entry === "flavor" && assigned.length > 0 && ` · ${assigned.length}`}
              </button>
            ))}
          </span>
        )}
        {checked && !unsup && (
          <button
            type="button"
            className={`chip-btn${optional ? " active" : ""}`}
            aria-pressed={optional !== null}
            title={t(k + "optionalOn")}
            onClick={props.onToggleOptional}
          >
            {t(k + "makeOptional")}
          </button>
        )}
      </div>
      {checked && unsup && mode === "flavor" && (
        <div className="export-mod-extra">
          {choices.length === 0 ? (
            <p className="field-hint">{t(k + "noFlavorGroups")}</p>
          ) : (
            byGroup(choices).map((group) => (
              <div key={group.groupId} className="export-mod-group">
                <span className="export-mod-group-name">{group.groupName}</span>
                {group.entries.map(({ choice }) => {
                  const on = assigned.includes(choice.id);
                  return (
                    <button
                      key={choice.id}
                      type="button"
                      className={`chip-btn${on ? " active" : ""}`}
                      aria-pressed={on}
                      onClick={() => props.onToggleAssign(choice.id)}
                    >
                      {on && <Check size={11} aria-hidden="true" />}
                      {choice.name || t(k + "unnamedChoice")}
                    </button>
                  );
                })}
              </div>
            ))
          )}
        </div>
      )}
      {checked && mode === "optional" && optional && (
        <div className="export-mod-extra">
          {supportsMeta ? (
            <>
              <label className="export-mod-switch">
                <Switch checked={optional.default ?? true} onChange={props.onSetDefault} ariaLabel={t(k + "optionalDefaultOn")} />
                <span>{t(k + "optionalDefaultOn")}</span>
              </label>
              <div className="field-label">{t(k + "optionalDescLabel")}</div>
              <RichDescriptionField
                value={optional.description ?? ""}
                onChange={props.onSetDesc}
                placeholder={t(k + "optionalDescPlaceholder")}
                rich={unsup}
              />
            </>
          ) : (
            <p className="field-hint">{t(k + "optionalUnsupported")}</p>
          )}
        </div>
      )}
    </div>
  );
}
