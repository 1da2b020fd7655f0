// The desktop shell's own services: presence, version, local files, links, dialogs, clipboard.
import { schematicsTexts } from "../i18n/fixed_texts";
import { assetUrl, hasShell, invoke } from "../ipc/channel";

/** True inside the desktop shell, false in a plain browser. */
export function isDesktopShell(): boolean {
  return hasShell();
}

export const appVersion = () => invoke("plugin:app|version");

/** The address under which the web view may load a local file of the asset scope. */
export function fileSrc(path: string): string {
  return assetUrl(path);
}

/** Opens an address with the system's handler (the shell admits mailto:, tel:, http: and https:). */
export const openExternal = (url: string) => invoke("plugin:opener|open_url", { url });

// The current window's controls (window `main`); callers ignore their failures.
export const minimize = () => invoke("plugin:window|minimize");
export const unminimize = () => invoke("plugin:window|unminimize");
export const toggleMaximize = () => invoke("plugin:window|toggle_maximize");
export const isMaximized = () => invoke("plugin:window|is_maximized");
export const setFocus = () => invoke("plugin:window|set_focus");
/** Asks the window to close: the back end hides it or ends the application. */
export const close = () => invoke("plugin:window|close");

/**
 * Writes text to the clipboard; never rejects. WebKit allows the asynchronous clipboard only close
 * to a click, so a refused write (a copy after an awaited answer) goes through a hidden text area
 * and the copy command, which the shell's clipboard setting admits.
 */
export async function copyText(text: string): Promise<void> {
  try {
    if (typeof navigator.clipboard?.writeText === "function") {
      await navigator.clipboard.writeText(text);
      return;
    }
  } catch {
    // Refused: the fallback below.
  }
  copyThroughTextArea(text);
}

function copyThroughTextArea(text: string): void {
  if (typeof document === "undefined" || !document.body) return;
  const area = document.createElement("textarea");
  area.value = text;
  area.setAttribute("readonly", "");
  area.setAttribute("aria-hidden", "true");
  // Out of sight but laid out: a hidden or display-none element cannot be selected.
  area.style.cssText = "position:fixed;top:0;left:0;width:1px;height:1px;opacity:0;pointer-events:none;";
  const focused = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  document.body.append(area);
  try {
    // The copy command copies the selection of the focused element.
    area.focus({ preventScroll: true });
    area.select();
    document.execCommand("copy");
  } catch {
    // Nothing more to try: the caller's feedback does not depend on it.
  } finally {
    area.remove();
    focused?.focus();
  }
}

/**
 * Writes an image to the clipboard as PNG, the one image type WebKitGTK's asynchronous clipboard
 * takes; answers whether it was written and never rejects. Call it straight from the click
 * handler: the clipboard item is made at once with a promise of the picture, so the write still
 * counts as part of the click.
 */
export function copyImage(url: string): Promise<boolean> {
  try {
    if (typeof ClipboardItem === "undefined" || typeof navigator.clipboard?.write !== "function") return Promise.resolve(false);
    return navigator.clipboard.write([new ClipboardItem({ "image/png": pngOf(url) })]).then(
      () => true,
      () => false,
    );
  } catch {
    return Promise.resolve(false);
  }
}

/** The picture at `url` redrawn as PNG. The page may show asset images but not fetch them. */
function pngOf(url: string): Promise<Blob> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    // The asset scheme answers with CORS headers: loaded this way the canvas stays readable.
    image.crossOrigin = "anonymous";
    image.onload = () => {
      const canvas = document.createElement("canvas");
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const context = canvas.getContext("2d");
      if (!context) {
        reject(new Error("no canvas to draw the image"));
        return;
      }
      context.drawImage(image, 0, 0);
      canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error("the image could not be encoded"))), "image/png");
    };
    image.onerror = () => reject(new Error("the image did not load"));
    image.src = url;
  });
}

async function pickOneFile(filterName: string, extensions: string[]): Promise<string | null> {
  const answer = await invoke("plugin:dialog|open", {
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

/** The shell's folder chooser for one directory; null when cancelled. */
export const pickFolder = async () => {
  const answer = await invoke("plugin:dialog|open", { options: { multiple: false, directory: true } });
  return typeof answer === "string" ? answer : null;
};

/** A mod file ("Mods", `.jar`) for a manual download; null when cancelled. */
export const pickModJar = () => pickOneFile("Mods", ["jar"]);

/** A schematic file of any format the launcher lists; null when cancelled. */
export const pickSchematicFile = () => pickOneFile(schematicsTexts.pickerFilter, ["nbt", "litematic", "schem", "schematic", "mcstructure"]);
