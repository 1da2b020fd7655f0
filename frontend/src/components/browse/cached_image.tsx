// A remote picture shown from the launcher's image cache when it is there. A remote address that
// loads is handed to the cache once per page life, so the next showing comes from the disk.
import { useEffect, useState, type ImgHTMLAttributes, type SyntheticEvent } from "react";
import { cachedImage, cacheImages } from "../../api/app";
import { fileSrc, isDesktopShell } from "../../api/shell";

// Page-lifetime caches: the file address by image address, and the addresses handed over.
const fileUrls = new Map<string, string>();
const handedOver = new Set<string>();

const isWebAddress = (url: string) => /^https?:/i.test(url);

function toFileUrl(path: string): string {
  try {
    return fileSrc(path);
  } catch {
    return path;
  }
}

async function askCache(url: string): Promise<string | null> {
  const path = await cachedImage(url);
  if (typeof path !== "string" || path === "") return null;
  const fileUrl = toFileUrl(path);
  fileUrls.set(url, fileUrl);
  return fileUrl;
}

function handOver(url: string): void {
  if (handedOver.has(url)) return;
  handedOver.add(url);
  void cacheImages([url])
    .then(() => askCache(url))
    .then((fileUrl) => {
      if (fileUrl === null) fileUrls.delete(url);
    })
    .catch(() => undefined);
}

export interface CachedImageProps extends Omit<ImgHTMLAttributes<HTMLImageElement>, "src"> {
  src: string;
}

/** What is drawn: nothing while the cache is asked, else the address and whether it is the cached file. */
type Shown = { url: string; cached: boolean } | null;

function startShown(src: string): Shown {
  if (!isDesktopShell() || !isWebAddress(src)) return { url: src, cached: false };
  const fileUrl = fileUrls.get(src);
  return fileUrl ? { url: fileUrl, cached: true } : null;
}

export function CachedImage({ src, onLoad, onError, alt = "", ...rest }: CachedImageProps) {
  const [state, setState] = useState<{ src: string; shown: Shown }>(() => ({ src, shown: startShown(src) }));
  let shown = state.shown;
  if (state.src !== src) {
    shown = startShown(src);
    setState({ src, shown });
  }

  const asking = shown === null;
  useEffect(() => {
    if (!asking) return;
    let current = true;
    const show = (next: Shown) => {
      if (current) setState((now) => (now.src === src ? { src, shown: next } : now));
    };
    askCache(src).then(
      (fileUrl) => show(fileUrl ? { url: fileUrl, cached: true } : { url: src, cached: false }),
      () => show({ url: src, cached: false }),
    );
    return () => {
      current = false;
    };
  }, [asking, src]);

  if (shown === null) return null;

  const loaded = (event: SyntheticEvent<HTMLImageElement>) => {
    if (!shown.cached && isDesktopShell() && isWebAddress(src)) handOver(src);
    onLoad?.(event);
  };
  const failed = (event: SyntheticEvent<HTMLImageElement>) => {
    if (shown.cached) {
      // The cached file is gone or broken: forget it and fall back to the remote address.
      fileUrls.delete(src);
      setState({ src, shown: { url: src, cached: false } });
      return;
    }
    onError?.(event);
  };
  return <img {...rest} alt={alt} src={shown.url} onLoad={loaded} onError={failed} />;
}
