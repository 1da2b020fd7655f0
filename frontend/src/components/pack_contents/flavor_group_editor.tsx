// The unsup flavor groups of a pack: each group's name, side, description and choices.
import { Circle, CircleDot, Plus, Trash2, X } from "lucide-react";
import { useT } from "../../i18n";
import type { FlavorChoiceSpec, FlavorGroupSpec } from "./contents_rules";
import { RichDescriptionField } from "./rich_description_field";

export interface FlavorGroupEditorProps {
  groups: readonly FlavorGroupSpec[];
  onAddGroup: () => void;
  onUpdateGroup: (groupId: string, change: Partial<Pick<FlavorGroupSpec, "name" | "description" | "side">>) => void;
  onRemoveGroup: (groupId: string) => void;
  onAddChoice: (groupId: string) => void;
  onUpdateChoice: (groupId: string, choiceId: string, change: Partial<Pick<FlavorChoiceSpec, "name" | "description">>) => void;
  onSetDefault: (groupId: string, choiceId: string) => void;
  onRemoveChoice: (groupId: string, choiceId: string) => void;
}

const k = "instanceSettings.export.modal.";
/** A group keeps at least two choices. */
const fewestChoices = 2;

export function FlavorGroupEditor(props: FlavorGroupEditorProps) {
  const { groups } = props;
  const t = useT();
  return (
    <div className="flavor-editor">
      {groups.length === 0 && <p className="field-hint">{t(k + "flavorGroupsEmpty")}</p>}
      {groups.map((group) => (
        <div key={group.id} className="flavor-group" data-group={group.id}>
          <div className="flavor-group-head">
            <input
              type="text"
              className="text-input"
              value={group.name}
              placeholder={t(k + "groupNamePlaceholder")}
              onChange={(event) => props.onUpdateGroup(group.id, { name: event.target.value })}
            />
            <span className="chip-pair" role="group">
              {(["both", "client"] as const).map((side) => (
                <button
                  key={side}
                  type="button"
                  className={`chip-btn${group.side === side ? " active" : ""}`}
                  aria-pressed={group.side === side}
                  onClick={() => props.onUpdateGroup(group.id, { side })}
                >
                  {t(k + "side_" + side)}
                </button>
              ))}
            </span>
            <button
              type="button"
              className="icon-btn"
              title={t(k + "removeGroup")}
              aria-label={t(k + "removeGroup")}
              onClick={() => props.onRemoveGroup(group.id)}
            >
              <Trash2 size={14} aria-hidden="true" />
            </button>
          </div>
          <RichDescriptionField
            value={group.description}
            onChange={(description) => props.onUpdateGroup(group.id, { description })}
            placeholder={t(k + "groupDescPlaceholder")}
            rich
          />
          {group.choices.map((choice) => (
            <div key={choice.id} className="flavor-choice" data-choice={choice.id}>
              <button
                type="button"
                className="icon-btn"
                title={t(k + "defaultChoice")}
                aria-label={t(k + "defaultChoice")}
                aria-pressed={choice.default}
                onClick={() => props.onSetDefault(group.id, choice.id)}
              >
                {choice.default ? <CircleDot size={14} aria-hidden="true" /> : <Circle size={14} aria-hidden="true" />}
              </button>
              <input
                type="text"
                className="text-input"
                value={choice.name}
                placeholder={t(k + "choiceNamePlaceholder")}
                onChange={(event) => props.onUpdateChoice(group.id, choice.id, { name: event.target.value })}
              />
              <RichDescriptionField
                value={choice.description}
                onChange={(description) => props.onUpdateChoice(group.id, choice.id, { description })}
                placeholder={t(k + "choiceDescPlaceholder")}
                rich
              />
              <button
                type="button"
                className="icon-btn"
                title={t(k + "removeChoice")}
                aria-label={t(k + "removeChoice")}
                disabled={group.choices.length <= fewestChoices}
                onClick={() => props.onRemoveChoice(group.id, choice.id)}
              >
                <X size={14} aria-hidden="true" />
              </button>
            </div>
          ))}
          <button type="button" className="btn btn-ghost btn-sm" onClick={() => props.onAddChoice(group.id)}>
            <Plus size={13} aria-hidden="true" />
            {t(k + "addChoice")}
          </button>
        </div>
      ))}
      <button type="button" className="btn btn-secondary btn-sm" onClick={props.onAddGroup}>
        <Plus size={13} aria-hidden="true" />
        {t(k + "addGroup")}
      </button>
    </div>
  );
}
