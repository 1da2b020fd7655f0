// The CurseForge key field's text: the stored key until the user types, and what the section's
// reset leaves in it.
import { useEffect, useState } from "react";
import type { LauncherSettings } from "../../api/types";
import { resetSection } from "./settings_rules";

export function useCurseForgeKey(settings: LauncherSettings, defaults: LauncherSettings | null, reset: (next: LauncherSettings) => void) {
  const [keyText, setKeyText] = useState("");
  const storedKey = typeof settings.curseforge_api_key === "string" ? settings.curseforge_api_key : "";
  // Re-initialised whenever the stored key changes; the resets set it themselves as well, since
  // they may leave the stored key as it was while the field holds unsaved text.
  useEffect(() => setKeyText(storedKey), [storedKey]);

  const onReset = defaults
    ? () => {
        reset(resetSection(settings, defaults, "curseforge"));
        setKeyText(typeof defaults.curseforge_api_key === "string" ? defaults.curseforge_api_key : "");
      }
    : undefined;
  return { keyText, setKeyText, onReset };
}
