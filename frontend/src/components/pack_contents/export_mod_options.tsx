// The options of a mod's row beyond its name: the mode chips of an unsup pack, the flavor choices a
// mod is tied to, and an optional mod's default and description.
import { Check } from "lucide-react";
import { useT } from "../../i18n";
import { Switch } from "../widgets";
import type { ModMode } from "./contents_edits";
import { choicesByGroup, type FlatChoice, type OptionalSpec } from "./contents_rules";
import { RichDescriptionField } from "./rich_description_field";

const k = "instanceSettings.export.modal.";

/** Always, optional or by flavor; the flavor chip counts the choices the mod is tied to. */
export function ModeChips({ mode, assigned, onMode }: { mode: ModMode; assigned: number; onMode: (mode: ModMode) => void }) {
  const t = useT();
  return (
    <span className="export-mod-modes" role="group">
      {(["always", "optional", "flavor"] as const).map((entry) => (
        <button
          key={entry}
          type="button"
          className={`chip-btn${mode === entry ? " active" : ""}`}
          aria-pressed={mode === entry}
          onClick={() => onMode(entry)}
        >
          {t(k + "mode_" + entry)}
          {entry === "flavor" && assigned > 0 && ` · ${assigned}`}
        </button>
      ))}
    </span>
  );
}

export interface FlavorAssignmentProps {
  choices: readonly FlatChoice[];
  assigned: readonly string[];
  onToggle: (choiceId: string) => void;
}

export function FlavorAssignment({ choices, assigned, onToggle }: FlavorAssignmentProps) {
  const t = useT();
  return (
    <div className="export-mod-extra">
      {choices.length === 0 ? (
        <p className="field-hint">{t(k + "noFlavorGroups")}</p>
      ) : (
        choicesByGroup(choices).map((group) => (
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
                  onClick={() => onToggle(choice.id)}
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
  );
}

export interface OptionalDetailsProps {
  optional: OptionalSpec;
  /** The format stores optional defaults and descriptions. */
  supportsMeta: boolean;
  /** The description takes rich text (unsup flavors are on). */
  rich: boolean;
  onSetDefault: (value: boolean) => void;
  onSetDesc: (text: string) => void;
}

export function OptionalDetails({ optional, supportsMeta, rich, onSetDefault, onSetDesc }: OptionalDetailsProps) {
  const t = useT();
  return (
    <div className="export-mod-extra">
      {supportsMeta ? (
        <>
          <label className="export-mod-switch">
            <Switch checked={optional.default ?? true} onChange={onSetDefault} ariaLabel={t(k + "optionalDefaultOn")} />
            <span>{t(k + "optionalDefaultOn")}</span>
          </label>
          <div className="field-label">{t(k + "optionalDescLabel")}</div>
          <RichDescriptionField
            value={optional.description ?? ""}
            onChange={onSetDesc}
            placeholder={t(k + "optionalDescPlaceholder")}
            rich={rich}
          />
        </>
      ) : (
        <p className="field-hint">{t(k + "optionalUnsupported")}</p>
      )}
    </div>
  );
}
