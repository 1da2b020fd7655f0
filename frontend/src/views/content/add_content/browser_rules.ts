// The add-content browser's decisions apart from drawing: where it starts, what its compatibility
// footer says, and how an install answer is read and announced.
import type { InstallContentResult, InstalledContent } from "../../../api/commands.generated";
import type { ContentFilters } from "../../../api/content_filters";
import type { BrowseHit } from "../../../components/browse";
import { loaderChoices, loaderIdOfKind } from "../../../components/version_picker/loader_choices";
import type { TFunction } from "../../../i18n";
import type { ProjectType } from "./installed_maps";

export type ContentSource = "modrinth" | "curseforge";

export const projectTypes: readonly ProjectType[] = ["mod", "resourcepack", "shader"];

export const typeLabelKeys: Readonly<Record<ProjectType, string>> = {
  mod: "mods.catMods",
  resourcepack: "mods.catResourcePacks",
  shader: "mods.catShaders",
};

const isProjectType = (value: unknown): value is ProjectType => projectTypes.includes(value as ProjectType);

/** The initial hit's type, else the opener's, else mods. */
export function startType(initial: BrowseHit | null | undefined, initialType: ProjectType | null | undefined): ProjectType {
  if (initial && isProjectType(initial.project_type)) return initial.project_type;
  return isProjectType(initialType) ? initialType : "mod";
}

/** An initial hit decides alone (anything but CurseForge is Modrinth); else the opener's, else Modrinth. */
export function startSource(initial: BrowseHit | null | undefined, initialSource: string | null | undefined): ContentSource {
  if (initial) return initial.source === "curseforge" ? "curseforge" : "modrinth";
  return initialSource === "curseforge" ? "curseforge" : "modrinth";
}

export function sourceName(source: string, t: TFunction): string {
  return t(source === "curseforge" ? "mods.curseforge" : "mods.modrinth");
}

/** The filters that widen or narrow compatibility away from the instance's own. */
function compatibilityChosen(filters: ContentFilters): boolean {
  return filters.allowAnyVersion || filters.allowAnyLoader || filters.gameVersions.length > 0 || filters.loaders.length > 0;
}

/** The footer under the results; the loader is named only for mods of a modded instance. */
export function compatNote(filters: ContentFilters, type: ProjectType, mc: string, loaderKind: unknown, t: TFunction): string {
  if (compatibilityChosen(filters)) return t("addContent.filteredCompatNote");
  const loaderId = loaderIdOfKind(loaderKind);
  const choice = loaderChoices.find((entry) => entry.id === loaderId);
  const loader = type === "mod" && loaderId !== "vanilla" && choice ? ` · ${t(choice.labelKey)}` : "";
  return t("addContent.compatNote", { mc, loader });
}

/** The `item` of an install answer, as the openers read it. */
export type InstalledItem = InstalledContent;

export interface InstallOutcome {
  item: InstalledItem;
  dependencies: number;
}

/** An install answer; a nameless item takes the project's title. */
export function readInstallAnswer({ item, dependencies }: InstallContentResult, title: string): InstallOutcome {
  return { item: { ...item, name: item.name || title }, dependencies: dependencies.length };
}

export function installedToastText({ item, dependencies }: InstallOutcome, t: TFunction): string {
  return dependencies > 0
    ? t("addContent.installedDeps", { name: item.name, count: dependencies })
    : t("addContent.installedToast", { name: item.name });
}
