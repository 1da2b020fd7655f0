// A world's picture: its own icon.png when it has one and the shell can serve it, else a grass
// block drawn from rectangles (also when the file fails to load).
import { useEffect, useState } from "react";
import { fileSrc, isDesktopShell } from "../../api/shell";
import { worldIcon, type WorldRow } from "../../api/worlds";

/** The icon's address, or null for the drawn block. Asked for only when the row says there is one. */
export function useWorldIconSrc(instanceId: string, world: Pick<WorldRow, "folder" | "icon">): string | null {
  const [src, setSrc] = useState<{ key: string; src: string | null }>({ key: "", src: null });
  const key = `${instanceId}\n${world.folder}`;
  const wanted = world.icon === true;
  useEffect(() => {
    if (!wanted || !isDesktopShell()) return;
    let current = true;
    worldIcon(instanceId, world.folder).then(
      (path) => {
        if (current) setSrc({ key, src: typeof path === "string" && path !== "" ? fileSrc(path) : null });
      },
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [instanceId, world.folder, wanted, key]);
  return wanted && src.key === key ? src.src : null;
}

// (x, y, width, height, colour) in pixels of the 16 × 16 block.
const blockRects: readonly [number, number, number, number, string][] = [
  [0, 0, 16, 16, "#6b4a2b"],
  [0, 0, 16, 5, "#6a8d3a"],
  [0, 5, 16, 1, "#5a7a30"],
  [2, 1, 2, 2, "#7da046"],
  [8, 2, 2, 2, "#7da046"],
  [12, 1, 2, 2, "#7da046"],
  [3, 9, 2, 2, "#7a5532"],
  [9, 11, 2, 2, "#7a5532"],
  [6, 13, 2, 2, "#5d3f25"],
];

export function GrassBlock({ size, className }: { size: number; className?: string }) {
  return (
    <svg className={className} width={size} height={size} viewBox="0 0 16 16" shapeRendering="crispEdges" aria-hidden="true">
      {blockRects.map(([x, y, width, height, fill]) => (
        <rect key={`${x},${y},${fill}`} x={x} y={y} width={width} height={height} fill={fill} />
      ))}
    </svg>
  );
}

export interface WorldIconProps {
  src: string | null;
  size: number;
  className?: string;
}

export function WorldIcon({ src, size, className }: WorldIconProps) {
  const [failed, setFailed] = useState<string | null>(null);
  if (src === null || failed === src) return <GrassBlock size={size} className={className} />;
  return (
    <img
      className={className ? `pixelated ${className}` : "pixelated"}
      src={src}
      width={size}
      height={size}
      alt=""
      draggable={false}
      onError={() => setFailed(src)}
    />
  );
}
