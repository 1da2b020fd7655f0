// A grey shimmering placeholder block, sized by the caller.
import type { CSSProperties } from "react";

export function Skeleton({ style, className }: { style?: CSSProperties; className?: string }) {
  return <div className={className ? `skeleton ${className}` : "skeleton"} style={style} aria-hidden="true" />;
}
