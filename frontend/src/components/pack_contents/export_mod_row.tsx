// One mod of a pack's contents: include it, and make it optional or tie it to flavor choices.
import { Image as ImageIcon, Package, Sparkles } from "lucide-react";
import { useState } from "react";
import { sourceLabel } from "../../api/links";
import { useT } from "../../i18n";
import { modMode, type ModMode } from "./contents_edits";
import type { ExportModEntry, FlatChoice, OptionalSpec } from "./contents_rules";
import { FlavorAssignment, ModeChips, OptionalDetails } from "./export_mod_options";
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
        {checked && unsup && <ModeChips mode={mode} assigned={assigned.length} onMode={setMode} />}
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
      {checked && unsup && mode === "flavor" && <FlavorAssignment choices={choices} assigned={assigned} onToggle={props.onToggleAssign} />}
      {checked && mode === "optional" && optional && (
        <OptionalDetails
          optional={optional}
          supportsMeta={supportsMeta}
          rich={unsup}
          onSetDefault={props.onSetDefault}
          onSetDesc={props.onSetDesc}
        />
      )}
    </div>
  );
}
