// One choice per flavor group of an unsup pack. The picker only reports the chosen ids; storing
// them is the caller's job, as is the dialog around it.
import { Check, Download, Loader2, SlidersHorizontal } from "lucide-react";
import { useState, type KeyboardEvent, type MouseEvent, type ReactNode } from "react";
import { useT } from "../../i18n";
import { MarkdownView } from "../markdown_view";
import { BackButton } from "../widgets";
import {
  chosenIds,
  isSwitchGroup,
  sideBadge,
  sortedGroups,
  startSelection,
  switchedChoice,
  type PickerGroup,
  type FlavorSelection,
} from "./flavor_rules";
import "./flavor_picker.css";

export interface FlavorPickerProps {
  /** The pack's or instance's name, shown in the subtitle. */
  title: string;
  /** The groups as read by `readFlavorGroups`; a new list starts the selection afresh. */
  groups: PickerGroup[];
  /** Choice ids chosen before; they win over the groups' defaults. Ids of no group are ignored. */
  preset?: readonly string[];
  /** Work runs: rows and buttons take no input and the confirm button spins. */
  busy?: boolean;
  /** The confirm button's text; "Install" when none is given. */
  confirmLabel?: string;
  onBack: () => void;
  /** The chosen choice ids in the order of `groups`, groups without a choice left out. */
  onConfirm: (choiceIds: string[]) => void;
}

const descriptionClass = "flavor-desc";

/** Clicks on a description (its links, selecting its text) do not choose. */
const insideDescription = (event: MouseEvent) =>
  event.target instanceof Element && event.target.closest(`.${descriptionClass}`) !== null;

/** The handlers of a row that acts as a check box or a radio button. */
function pressable(busy: boolean, act: () => void) {
  return {
    tabIndex: busy ? -1 : 0,
    "aria-disabled": busy || undefined,
    onClick: (event: MouseEvent) => {
      if (!busy && !insideDescription(event)) act();
    },
    onKeyDown: (event: KeyboardEvent) => {
      if (event.target !== event.currentTarget || (event.key !== " " && event.key !== "Enter")) return;
      event.preventDefault();
      if (!busy) act();
    },
  };
}

function Description({ text }: { text?: string }) {
  return text ? <MarkdownView className={descriptionClass}>{text}</MarkdownView> : null;
}

function GroupHead({ group, children }: { group: PickerGroup; children?: ReactNode }) {
  const side = sideBadge(group.side);
  return (
    <div className="flavor-group-head">
      {children}
      <span className="flavor-group-name">{group.name}</span>
      {side !== null && <span className="flavor-side">{side}</span>}
    </div>
  );
}

export function FlavorPicker({ title, groups, preset, busy = false, confirmLabel, onBack, onConfirm }: FlavorPickerProps) {
  const t = useT();
  // The selection belongs to the groups it was made for.
  const [held, setHeld] = useState(() => ({ groups, selection: startSelection(groups, preset) }));
  let selection: FlavorSelection = held.selection;
  if (held.groups !== groups) {
    selection = startSelection(groups, preset);
    setHeld({ groups, selection });
  }
  const choose = (groupId: string, choiceId: string) =>
    setHeld((current) => ({ ...current, selection: { ...current.selection, [groupId]: choiceId } }));

  return (
    <div className={`flavor-picker${busy ? " flavor-picker-busy" : ""}`}>
      <div className="flavor-head">
        <BackButton title={t("common.back")} disabled={busy} onClick={onBack} />
        <SlidersHorizontal size={18} className="flavor-head-icon" aria-hidden="true" />
        <div className="flavor-head-text">
          <h2 className="flavor-title">{t("quickSettings.flavors")}</h2>
          <div className="flavor-subtitle">{t("flavorPicker.subtitle", { title, count: groups.length })}</div>
        </div>
      </div>
      <div className="flavor-groups">
        {sortedGroups(groups).map((group) => {
          const current = selection[group.id] ?? "";
          if (isSwitchGroup(group)) {
            const on = current === `${group.id}_on`;
            return (
              <div
                key={group.id}
                className={`flavor-card flavor-switch${on ? " flavor-on" : ""}`}
                role="checkbox"
                aria-checked={on}
                aria-label={group.name}
                {...pressable(busy, () => choose(group.id, switchedChoice(group, current)))}
              >
                <GroupHead group={group}>
                  <span className="flavor-box" aria-hidden="true">
                    {on && <Check size={12} />}
                  </span>
                </GroupHead>
                <Description text={group.description} />
              </div>
            );
          }
          return (
            <div key={group.id} className="flavor-card" role="radiogroup" aria-label={group.name}>
              <GroupHead group={group} />
              <Description text={group.description} />
              {group.choices.map((choice) => {
                const picked = current === choice.id;
                return (
                  <div
                    key={choice.id}
                    className={`flavor-choice${picked ? " flavor-on" : ""}`}
                    role="radio"
                    aria-checked={picked}
                    aria-label={choice.name}
                    {...pressable(busy, () => choose(group.id, choice.id))}
                  >
                    <span className="flavor-dot" aria-hidden="true" />
                    <div className="flavor-choice-text">
                      <span className="flavor-choice-name">{choice.name}</span>
                      <Description text={choice.description} />
                    </div>
                  </div>
                );
              })}
            </div>
          );
        })}
      </div>
      <div className="flavor-foot">
        <button type="button" className="btn btn-primary" disabled={busy} onClick={() => onConfirm(chosenIds(groups, selection))}>
          {busy ? <Loader2 size={16} className="spin" aria-hidden="true" /> : <Download size={16} aria-hidden="true" />}
          {confirmLabel ?? t("mods.install")}
        </button>
      </div>
    </div>
  );
}
