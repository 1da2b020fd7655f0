// Addresses of outside pages and pictures.
import { buildSettings } from "../build_settings";

export const VEXORA_WEBSITE = buildSettings.website;
export const VEXORA_DISCORD = buildSettings.discord;
export const VEXORA_GITHUB = buildSettings.github;
export const VEXORA_KOFI = buildSettings.kofi;
export const VEXORA_MODRINTH = buildSettings.modrinth;

/** The head picture of an account at the avatar service. */
export function avatarUrl(uuid: string, size = 64): string {
  return `${buildSettings.avatarService}/avatar/${uuid.replaceAll("-", "")}/${size}`;
}

export function modrinthUrl(idOrSlug: string): string {
  return `${buildSettings.modrinthSite}/project/${idOrSlug}`;
}

export function curseforgeUrl(slug: string): string {
  return `${buildSettings.curseforgeSite}/minecraft/mc-mods/${slug}`;
}

export function sourceUrl(source: string, id: string): string {
  return source === "curseforge" ? curseforgeUrl(id) : modrinthUrl(id);
}

export function sourceLabel(source: string): string {
  return source === "curseforge" ? "CurseForge" : "Modrinth";
}
