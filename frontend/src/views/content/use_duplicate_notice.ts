// The duplicate notice: the groups of files that look like copies of one project, shown until the
// user dismisses that set of groups. The dismissed signature belongs to the instance; it is read
// again when that changes.
import { useMemo, useState } from "react";
import type { InstalledContent } from "./content_types";
import { duplicateGroups, duplicateSignature, readDismissed, writeDismissed } from "./duplicates";

export function useDuplicateNotice(instanceId: string, all: readonly InstalledContent[]) {
  const [dismissed, setDismissed] = useState(() => ({ instanceId, signature: readDismissed(instanceId) }));
  if (dismissed.instanceId !== instanceId) setDismissed({ instanceId, signature: readDismissed(instanceId) });

  const groups = useMemo(() => duplicateGroups(all), [all]);
  const signature = duplicateSignature(groups);
  const shown = groups.length > 0 && signature !== dismissed.signature;

  const dismiss = () => {
    writeDismissed(instanceId, signature);
    setDismissed({ instanceId, signature });
  };
  return { groups, shown, dismiss };
}
