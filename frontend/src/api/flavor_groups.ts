// Flavor groups of a packwiz pack.
import type { FlavorChoice, FlavorGroup } from "./commands.generated";

/** What telling a group's kind needs of it: its id and its choices' ids. */
export type FlavorGroupIds = Pick<FlavorGroup, "id"> & { choices: readonly Pick<FlavorChoice, "id">[] };

/** An on/off group: exactly the two choices `<id>_on` and `<id>_off`, in either order. */
export function isToggleGroup(group: FlavorGroupIds): boolean {
  if (group.choices.length !== 2) return false;
  const ids = new Set(group.choices.map((choice) => choice.id));
  return ids.has(`${group.id}_on`) && ids.has(`${group.id}_off`);
}
