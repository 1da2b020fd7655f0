// The add-content browser opened on a mod that a schematic needs, with what the instance has
// installed. Installs and removals made there update the installed maps it is shown with.
import { useCallback, useState, type ReactNode } from "react";
import { listMods } from "../../api/content";
import { getInstance } from "../../api/instances";
import { toast } from "../../components/toasts";
import type { BrowseHit } from "../../components/browse";
import type { Instance } from "../../api/types";
import { useT } from "../../i18n";
import { AddContentBrowser, type InstalledItem, type InstalledMaps } from "../content/add_content";
import { installedMaps } from "../content";
import { findRequiredMod, type RequiredModRef } from "./required_mod";

interface Shown {
  hit: BrowseHit;
  instance: Instance;
  maps: InstalledMaps;
}

export interface RequiredModOpener {
  /** Resolves once the browser is shown or the not-found toast is; rejects when loading the instance fails. */
  open(mod: RequiredModRef): Promise<void>;
  /** The add-content browser is on screen: the schematic browser leaves Escape to it. */
  suspended: boolean;
  element: ReactNode;
}

function withInstalled(maps: InstalledMaps, item: InstalledItem): InstalledMaps {
  if (!item.source || !item.project_id) return maps;
  const key = `${item.source}:${item.project_id}`;
  return {
    ...maps,
    installed: { ...maps.installed, [key]: item.version_id ?? null },
    installedPaths: { ...maps.installedPaths, [key]: item.path },
  };
}

function withoutPath(maps: InstalledMaps, path: string): InstalledMaps {
  const keys = Object.keys(maps.installedPaths).filter((key) => maps.installedPaths[key] === path);
  if (keys.length === 0) return maps;
  const installed = { ...maps.installed };
  const installedPaths = { ...maps.installedPaths };
  for (const key of keys) {
    delete installed[key];
    delete installedPaths[key];
  }
  return { ...maps, installed, installedPaths };
}

export function useRequiredMod(instanceId: string): RequiredModOpener {
  const t = useT();
  const [shown, setShown] = useState<Shown | null>(null);

  const open = useCallback(
    async (mod: RequiredModRef) => {
      const hit = await findRequiredMod(instanceId, mod);
      if (!hit) {
        toast(t("schematics.modProviderNotFound", { name: mod.name }), "error");
        return;
      }
      const [instance, content] = await Promise.all([getInstance(instanceId), listMods(instanceId)]);
      const rows = Array.isArray(content) ? content : [];
      setShown({ hit: { ...hit, project_type: "mod" }, instance, maps: installedMaps(rows, false) });
    },
    [instanceId, t],
  );

  const element = shown && (
    <AddContentBrowser
      instance={shown.instance}
      initialType="mod"
      initial={shown.hit}
      initialSource={shown.hit.source === "curseforge" ? "curseforge" : "modrinth"}
      installed={shown.maps}
      onClose={() => setShown(null)}
      onContentChanged={() => undefined}
      onInstalled={(item) => setShown((now) => now && { ...now, maps: withInstalled(now.maps, item) })}
      onUninstalled={(path) => setShown((now) => now && { ...now, maps: withoutPath(now.maps, path) })}
    />
  );

  return { open, suspended: shown !== null, element };
}
