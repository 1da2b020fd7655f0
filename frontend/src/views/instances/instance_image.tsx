// The instance pictures: built-in glyphs drawn as data URIs, local paths turned into the shell's
// asset addresses, and an image element that falls back to the launcher's image cache.
import { useEffect, useRef, useState, type ImgHTMLAttributes, type SyntheticEvent } from "react";
import * as api from "../../api";
import { builtinGlyphs, builtinIconIds, type BuiltinIconId } from "./builtin_glyphs";

const builtinPrefix = "builtin:";
const drivePath = /^[a-z]:[\\/]/i;
const networkPath = /^\\\\/;
// "/" a name "/" and more: "/a" alone is no absolute file path.
const rootedPath = /^\/[^/]+\/.+/;
const webAddress = /^https?:\/\//i;

function isLocalPath(value: string): boolean {
  return drivePath.test(value) || networkPath.test(value) || rootedPath.test(value);
}

/** An absolute local path as the shell's asset address; anything else unchanged. */
export function localImageUrl(value: string): string {
  if (!isLocalPath(value)) return value;
  try {
    return api.fileSrc(value);
  } catch {
    return value;
  }
}

function styleColour(name: string, fallback: string): string {
  if (typeof document === "undefined") return fallback;
  const value = getComputedStyle(document.documentElement).getPropertyValue(name).trim();
  return value === "" ? fallback : value;
}

function drawGlyph(id: BuiltinIconId, accent?: string | null): string {
  // Read at every draw, so that a theme change shows on the next render.
  const stroke = accent || styleColour("--color-vizad-400", "#34d27a");
  const background = styleColour("--color-ink-950", "#080808");
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" width="56" height="56" viewBox="0 0 56 56">` +
    `<rect width="56" height="56" rx="8" fill="${background}" fill-opacity="0.6"/>` +
    `<rect x="0.5" y="0.5" width="55" height="55" rx="7.5" fill="none" stroke="${stroke}" stroke-opacity="0.4"/>` +
    `<g transform="translate(16 16)" fill="none" stroke="${stroke}" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">` +
    builtinGlyphs[id] +
    `</g></svg>`;
  return `data:image/svg+xml,${encodeURIComponent(svg)}`;
}

function isBuiltinId(id: string): id is BuiltinIconId {
  return (builtinIconIds as readonly string[]).includes(id);
}

export interface BuiltinIcon {
  id: BuiltinIconId;
  uri: string;
  value: string;
}

export function builtinIcons(accent?: string | null): BuiltinIcon[] {
  return builtinIconIds.map((id) => ({ id, uri: drawGlyph(id, accent), value: builtinPrefix + id }));
}

/** The address an image element shows for an image value; null for none. */
export function iconSource(value: string | null | undefined, accent?: string | null): string | null {
  if (!value) return null;
  if (value.startsWith(builtinPrefix)) {
    const id = value.slice(builtinPrefix.length);
    return isBuiltinId(id) ? drawGlyph(id, accent) : null;
  }
  return localImageUrl(value);
}

/** An instance's icon value: the built-in box when it has none. */
export function instanceIcon(icon: unknown): string {
  return typeof icon === "string" && icon !== "" ? icon : `${builtinPrefix}box`;
}

export function isCacheableImage(value: string | null | undefined): value is string {
  if (!value || value.startsWith(builtinPrefix) || value.toLowerCase().startsWith("data:")) return false;
  return webAddress.test(value) || isLocalPath(value);
}

// Values already handed to `cache_images` in this page's life.
const sentToCache = new Set<string>();

export interface InstanceImageProps extends Omit<ImgHTMLAttributes<HTMLImageElement>, "src"> {
  value: string | null | undefined;
  src: string | null | undefined;
}

export function InstanceImage({ value, src, onLoad, onError, alt = "", ...rest }: InstanceImageProps) {
  const [replacement, setReplacement] = useState<string | null>(null);
  // An answer for an earlier value or source is dropped.
  const shownFor = useRef(`${value}\n${src}`);
  useEffect(() => {
    shownFor.current = `${value}\n${src}`;
    setReplacement(null);
  }, [value, src]);

  const loaded = (event: SyntheticEvent<HTMLImageElement, Event>) => {
    if (replacement === null && isCacheableImage(value) && !sentToCache.has(value)) {
      sentToCache.add(value);
      api.cacheImages([value]).catch(() => undefined);
    }
    onLoad?.(event);
  };
  const failed = (event: SyntheticEvent<HTMLImageElement, Event>) => {
    if (replacement === null && isCacheableImage(value)) {
      const asked = shownFor.current;
      api
        .cachedImage(value)
        .then((path) => {
          if (asked === shownFor.current && typeof path === "string" && path !== "") setReplacement(localImageUrl(path));
        })
        .catch(() => undefined);
    }
    onError?.(event);
  };

  const shown = replacement ?? src;
  if (!shown) return null;
  return <img {...rest} alt={alt} src={shown} onLoad={loaded} onError={failed} draggable={false} />;
}
