// The edits the editor components report, as changes of the owning dialog's optional map,
// flavor groups and assignments. Each returns the fields it changed; the dialog merges them.
import {
  uniqueId,
  type FlavorAssignments,
  type FlavorChoiceSpec,
  type FlavorGroupSpec,
  type OptionalMap,
  type OptionalSpec,
} from "./contents_rules";

export interface ContentsState {
  optional: OptionalMap;
  groups: readonly FlavorGroupSpec[];
  assignments: FlavorAssignments;
}

export type ModMode = "always" | "optional" | "flavor";

export const newOptional = (): OptionalSpec => ({ default: true, description: "" });

function without<T>(map: Readonly<Record<string, T>>, key: string): Record<string, T> {
  const next = { ...map };
  delete next[key];
  return next;
}

/** A mod's mode from its assignments and optional entry; `flavorPicked`: just chosen in its row. */
export function modMode(assigned: readonly string[], optional: OptionalSpec | null | undefined, flavorPicked: boolean): ModMode {
  if (assigned.length > 0) return "flavor";
  if (optional) return "optional";
  return flavorPicked ? "flavor" : "always";
}

export function setModMode(state: ContentsState, path: string, mode: ModMode): Partial<ContentsState> {
  switch (mode) {
    case "always":
      return { optional: without(state.optional, path), assignments: without(state.assignments, path) };
    case "optional":
      return {
        optional: state.optional[path] ? state.optional : { ...state.optional, [path]: newOptional() },
        assignments: without(state.assignments, path),
      };
    case "flavor":
      return { optional: without(state.optional, path) };
  }
}

/** The single "Optional" toggle shown while unsup flavors are off. */
export function toggleOptional(state: ContentsState, path: string): Partial<ContentsState> {
  return {
    optional: state.optional[path] ? without(state.optional, path) : { ...state.optional, [path]: newOptional() },
  };
}

export function changeOptional(state: ContentsState, path: string, change: Partial<OptionalSpec>): Partial<ContentsState> {
  return { optional: { ...state.optional, [path]: { ...(state.optional[path] ?? newOptional()), ...change } } };
}

export function toggleAssignment(state: ContentsState, path: string, choiceId: string): Partial<ContentsState> {
  const held = state.assignments[path] ?? [];
  const ids = held.includes(choiceId) ? held.filter((id) => id !== choiceId) : [...held, choiceId];
  return {
    optional: without(state.optional, path),
    assignments: ids.length > 0 ? { ...state.assignments, [path]: ids } : without(state.assignments, path),
  };
}

const allChoiceIds = (groups: readonly FlavorGroupSpec[]) => new Set(groups.flatMap((group) => group.choices.map((choice) => choice.id)));

const emptyChoice = (id: string, isDefault: boolean): FlavorChoiceSpec => ({ id, name: "", description: "", default: isDefault });

export function addGroup(groups: readonly FlavorGroupSpec[]): FlavorGroupSpec[] {
  const id = uniqueId(`group_${groups.length + 1}`, new Set(groups.map((group) => group.id)));
  const taken = allChoiceIds(groups);
  const first = uniqueId("choice", taken);
  taken.add(first);
  const second = uniqueId("choice", taken);
  return [...groups, { id, name: "", description: "", side: "both", choices: [emptyChoice(first, true), emptyChoice(second, false)] }];
}

function mapGroup(groups: readonly FlavorGroupSpec[], groupId: string, change: (group: FlavorGroupSpec) => FlavorGroupSpec) {
  return groups.map((group) => (group.id === groupId ? change(group) : group));
}

export function addChoice(groups: readonly FlavorGroupSpec[], groupId: string): FlavorGroupSpec[] {
  const id = uniqueId("choice", allChoiceIds(groups));
  return mapGroup(groups, groupId, (group) => ({ ...group, choices: [...group.choices, emptyChoice(id, false)] }));
}

export function updateGroup(
  groups: readonly FlavorGroupSpec[],
  groupId: string,
  change: Partial<Pick<FlavorGroupSpec, "name" | "description" | "side">>,
): FlavorGroupSpec[] {
  return mapGroup(groups, groupId, (group) => ({ ...group, ...change }));
}

export function updateChoice(
  groups: readonly FlavorGroupSpec[],
  groupId: string,
  choiceId: string,
  change: Partial<Pick<FlavorChoiceSpec, "name" | "description">>,
): FlavorGroupSpec[] {
  return mapGroup(groups, groupId, (group) => ({
    ...group,
    choices: group.choices.map((choice) => (choice.id === choiceId ? { ...choice, ...change } : choice)),
  }));
}

export function setDefaultChoice(groups: readonly FlavorGroupSpec[], groupId: string, choiceId: string): FlavorGroupSpec[] {
  return mapGroup(groups, groupId, (group) => ({
    ...group,
    choices: group.choices.map((choice) => ({ ...choice, default: choice.id === choiceId })),
  }));
}

function dropChoiceIds(assignments: FlavorAssignments, gone: ReadonlySet<string>): Record<string, readonly string[]> {
  const next: Record<string, readonly string[]> = {};
  for (const [path, ids] of Object.entries(assignments)) {
    const kept = ids.filter((id) => !gone.has(id));
    if (kept.length > 0) next[path] = kept;
  }
  return next;
}

export function removeChoice(state: ContentsState, groupId: string, choiceId: string): Partial<ContentsState> {
  return {
    groups: mapGroup(state.groups, groupId, (group) => ({
      ...group,
      choices: group.choices.filter((choice) => choice.id !== choiceId),
    })),
    assignments: dropChoiceIds(state.assignments, new Set([choiceId])),
  };
}

export function removeGroup(state: ContentsState, groupId: string): Partial<ContentsState> {
  const group = state.groups.find((entry) => entry.id === groupId);
  return {
    groups: state.groups.filter((entry) => entry.id !== groupId),
    assignments: dropChoiceIds(state.assignments, new Set(group?.choices.map((choice) => choice.id) ?? [])),
  };
}
