// The desktop shell's own services: presence, version, local files, links, dialogs, clipboard.
import { assetUrl, hasShell, invoke } from "../ipc/channel";

/** True inside the desktop shell, false in a plain browser. */
export function isDesktopShell(): boolean {
  return hasShell();
}

export const appVersion = () => invoke<string>("plugin:app|version");

/** The address under which the web view may load a local file of the asset scope. */
export function fileSrc(path: string): string {
  return assetUrl(path);
}

/** Opens an address with the system's handler (the shell admits mailto:, tel:, http: and https:). */
export const openExternal = (url: string) => invoke<null>("plugin:opener|open_url", { url });

/** Writes text to the clipboard; a refusal is ignored. */
export async function copyText(text: string): Promise<void> {
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    // Nothing to report: the caller's feedback does not depend on it.
  }
}

async function pickOneFile(filterName: string, extensions: string[]): Promise<string | null> {
  const answer = await invoke<unknown>("plugin:dialog|open", {
    options: { multiple: false, directory: false, filters: [{ name: filterName, extensions }] },
  });
  return typeof answer === "string" ? answer : null;
}

export async function pickModpackFile(): Promise<{ path: string; source: "modrinth" | "curseforge" } | null> {
  const path = await pickOneFile("Modpack", ["mrpack", "zip"]);
  if (path === null) return null;
  return { path, source: path.toLowerCase().endsWith(".mrpack") ? "modrinth" : "curseforge" };
}

export const pickPackwizZip = () => pickOneFile("packwiz pack", ["zip"]);

export const pickBrandingImage = () => pickOneFile("Image", ["png", "jpg", "jpeg", "gif", "webp", "bmp", "svg"]);
