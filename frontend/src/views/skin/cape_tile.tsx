// A cape's front as a tile: the 10 x 16 area at 1,1 of the 64-wide cape texture, with hard pixels.
import { useEffect, useRef } from "react";

export function CapeFront({ url, scale = 3 }: { url: string; scale?: number }) {
  const canvasRef = useRef<HTMLCanvasElement>(null);

  useEffect(() => {
    let live = true;
    const image = new Image();
    image.crossOrigin = "anonymous";
    image.onload = () => {
      const context = live ? canvasRef.current?.getContext("2d") : null;
      if (!context) return;
      // Capes come in higher resolutions too: the area scales with the texture's width.
      const unit = image.naturalWidth / 64;
      context.imageSmoothingEnabled = false;
      context.clearRect(0, 0, 10 * scale, 16 * scale);
      context.drawImage(image, unit, unit, 10 * unit, 16 * unit, 0, 0, 10 * scale, 16 * scale);
    };
    image.src = url;
    return () => {
      live = false;
    };
  }, [url, scale]);

  return <canvas ref={canvasRef} width={10 * scale} height={16 * scale} className="pixelated" />;
}
