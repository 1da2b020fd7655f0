// The flavor groups of an unsup pack as the picker reads them, and the rules between the groups,
// the user's selection and the list of chosen choice ids.
import { isToggleGroup } from "../../api/flavor_groups";
import type { FlavorChoice, FlavorGroup } from "../../api/commands.generated";

/** A choice as the picker holds it: a null description left out (the description is Markdown),
 *  and not default unless said so. */
export type PickerChoice = Omit<FlavorChoice, "description" | "default"> & { description?: string; default?: boolean };

/**
 * A group as the picker holds it: its choices always there (only the readable ones), a null
 * description left out and a side tolerated missing. `side` names which side the group concerns;
 * "both" is not shown.
 */
export type PickerGroup = Omit<FlavorGroup, "description" | "side" | "choices"> & {
  description?: string;
  side?: string;
  choices: PickerChoice[];
};

/** Group id to the chosen choice id; the empty text for a group without choices. */
export type FlavorSelection = Record<string, string>;

const readChoice = ({ id, name, description, default: isDefault }: FlavorChoice): PickerChoice => ({
  id,
  name: name || id,
  description: description ?? undefined,
  default: isDefault,
});

/**
 * The groups of an `inspect_packwiz_flavors` answer. The pack comes from outside: groups and
 * choices with an empty id are dropped, and empty names fall back to the id.
 */
export function readFlavorGroups(answer: readonly FlavorGroup[]): PickerGroup[] {
  return answer
    .filter((group) => group.id !== "")
    .map(({ id, name, description, side, choices }) => ({
      id,
      name: name || id,
      description: description ?? undefined,
      side,
      choices: choices.filter((choice) => choice.id !== "").map(readChoice),
    }));
}

/** Per group: the first choice named in the preset, else the first default, else the first choice. */
export function startSelection(groups: readonly PickerGroup[], preset: readonly string[] = []): FlavorSelection {
  const selection: FlavorSelection = {};
  for (const group of groups) {
    const { choices } = group;
    const choice = choices.find((entry) => preset.includes(entry.id)) ?? choices.find((entry) => entry.default === true) ?? choices[0];
    selection[group.id] = choice?.id ?? "";
  }
  return selection;
}

/** The chosen ids in the order the groups were given (not the shown order); empty ones left out. */
export function chosenIds(groups: readonly PickerGroup[], selection: FlavorSelection): string[] {
  const ids: string[] = [];
  for (const group of groups) {
    const id = selection[group.id];
    if (id) ids.push(id);
  }
  return ids;
}

/** The shown order: by name, in lower case, by the user's locale rules. */
export function sortedGroups(groups: readonly PickerGroup[]): PickerGroup[] {
  return [...groups].sort((a, b) => a.name.toLowerCase().localeCompare(b.name.toLowerCase()));
}

/** A group of exactly `<id>_on` and `<id>_off`, shown as one check box. */
export const isSwitchGroup = (group: PickerGroup): boolean => isToggleGroup(group);

/** The switch group's selection after one press: on becomes off, anything else on. */
export function switchedChoice(group: PickerGroup, current: string): string {
  return current === `${group.id}_on` ? `${group.id}_off` : `${group.id}_on`;
}

/** The side badge's text, or null when the group names no side or "both". */
export function sideBadge(side: string | undefined): string | null {
  return side && side !== "both" ? side : null;
}
