// Flavor groups of a packwiz pack.

export interface FlavorGroup {
  id: string;
  choices: { id: string }[];
}

/** An on/off group: exactly the two choices `<id>_on` and `<id>_off`, in either order. */
export function isToggleGroup(group: FlavorGroup): boolean {
  if (group.choices.length !== 2) return false;
  const ids = new Set(group.choices.map((choice) => choice.id));
  return ids.has(`${group.id}_on`) && ids.has(`${group.id}_off`);
}
