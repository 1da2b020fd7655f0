// Which instances the sidebar's rail shows, in which order, and how many fit.
import type { Instance } from "../api/types";

/** Pinned first, then the newest last selection (never selected last), then the name. */
export function railOrder(
  instances: readonly Instance[],
  featuredEnabled: boolean,
  lastClicked: Readonly<Record<string, number>>,
): Instance[] {
  const clicked = (instance: Instance) => {
    const time = lastClicked[instance.id];
    return typeof time === "number" && Number.isFinite(time) ? time : null;
  };
  return instances
    .filter((instance) => featuredEnabled || instance.featured !== true)
    .sort((a, b) => {
      const pins = Number(b.pinned === true) - Number(a.pinned === true);
      if (pins !== 0) return pins;
      const ta = clicked(a);
      const tb = clicked(b);
      if (ta !== tb) {
        if (ta === null) return 1;
        if (tb === null) return -1;
        return tb - ta;
      }
      return a.name.localeCompare(b.name);
    });
}

export const railRowHeight = 54;
/** The capacity before the list area was first measured. */
export const railStartCapacity = 8;

/** Whole rows that fit into the list area, less its padding and the "View all" button. */
export function railCapacity(areaHeight: number): number {
  return Math.max(1, Math.floor((areaHeight - 8 - 46) / railRowHeight));
}

/** The first entries up to the capacity; the selected instance takes the last place when left out. */
export function railShown(ordered: readonly Instance[], capacity: number, selectedId: string | null): Instance[] {
  const shown = ordered.slice(0, capacity);
  if (ordered.length <= capacity || selectedId === null || shown.some((instance) => instance.id === selectedId)) return shown;
  const selected = ordered.find((instance) => instance.id === selectedId);
  if (selected) shown[shown.length - 1] = selected;
  return shown;
}
