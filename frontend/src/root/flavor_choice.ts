// The choice a flavor picker starts from: per group, a preset choice, else the default, else the
// first. Until the picker itself lands, a first launch stores this choice without asking.
import type { FlavorGroup } from "../api/flavor_groups";

interface Choice {
  id: string;
  default?: boolean;
}

export function startSelection(groups: readonly unknown[], preset: readonly string[] = []): string[] {
  const chosen: string[] = [];
  for (const group of groups as Partial<FlavorGroup>[]) {
    const choices = Array.isArray(group?.choices) ? (group.choices as Choice[]) : [];
    const choice =
      choices.find((entry) => preset.includes(entry.id)) ?? choices.find((entry) => entry.default === true) ?? choices[0];
    if (choice && typeof choice.id === "string" && choice.id !== "") chosen.push(choice.id);
  }
  return chosen;
}
