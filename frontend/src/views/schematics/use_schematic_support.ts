// The schematic providers an instance may use, asked again for each instance; outside the desktop
// shell, and on a failure, none.
import { useEffect, useState } from "react";
import { schematicsStatus } from "../../api/schematics";
import { isDesktopShell } from "../../api/shell";
import type { SchematicSupport } from "./schematic_rules";

const noSupport: SchematicSupport = {
  enabled: false,
  create_detected: false,
  litematica_detected: false,
  worldedit_detected: false,
  mode: "providers",
  providers: [],
};

/** Null until the instance's answer; a failure leaves the browser with none. */
export function useSchematicSupport(instanceId: string): SchematicSupport | null {
  const [answer, setAnswer] = useState<{ instanceId: string; support: SchematicSupport } | null>(null);
  useEffect(() => {
    let live = true;
    const settle = (support: SchematicSupport) => {
      if (live) setAnswer({ instanceId, support });
    };
    if (!isDesktopShell()) settle(noSupport);
    else schematicsStatus(instanceId).then((support) => settle(support ?? noSupport), () => settle(noSupport));
    return () => {
      live = false;
    };
  }, [instanceId]);
  return answer?.instanceId === instanceId ? answer.support : null;
}
