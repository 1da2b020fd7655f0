// A project's icon from the image cache, or the box symbol when it has none or it fails to load.
import { Box } from "lucide-react";
import { useState } from "react";
import { CachedImage } from "./cached_image";

export function HitIcon({ url, size }: { url: string | null | undefined; size: number }) {
  const [broken, setBroken] = useState<string | null>(null);
  const usable = typeof url === "string" && url !== "" && broken !== url;
  return (
    <span className="hit-icon" style={{ width: size, height: size }}>
      {usable ? (
        <CachedImage src={url} width={size} height={size} loading="lazy" draggable={false} onError={() => setBroken(url)} />
      ) : (
        <Box size={Math.round(size / 2)} aria-hidden="true" />
      )}
    </span>
  );
}
