// A live, rotatable player on a canvas: the main viewer and the editor's.
import { useEffect, useRef, useState } from "react";
import type { SkinViewer } from "skinview3d";
import { loadSkinview, viewerModel } from "./skinview";

export interface PlayerViewerProps {
  texture: string | null;
  model: string;
  cape: string | null;
  width: number;
  height: number;
  rotatable?: boolean;
  animated?: boolean;
  /** Turns the player to show the back. */
  back?: boolean;
}

const frontTurn = 0.5;

export function PlayerViewer({ texture, model, cape, width, height, rotatable = true, animated = true, back = false }: PlayerViewerProps) {
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const [viewer, setViewer] = useState<SkinViewer | null>(null);
  const [shown, setShown] = useState(false);
  const target = useRef(frontTurn);
  target.current = back ? frontTurn + Math.PI : frontTurn;

  useEffect(() => {
    let live = true;
    let made: SkinViewer | null = null;
    let frame = 0;
    loadSkinview().then(
      (library) => {
        if (!live || !canvasRef.current) return;
        made = new library.SkinViewer({ canvas: canvasRef.current, width, height });
        made.fov = 40;
        made.zoom = 0.92;
        made.autoRotate = false;
        made.controls.enableZoom = false;
        made.controls.enableRotate = rotatable;
        // The camera stays level: only turning around the player.
        made.controls.minPolarAngle = Math.PI / 2;
        made.controls.maxPolarAngle = Math.PI / 2;
        if (animated) made.animation = new library.IdleAnimation();
        made.playerObject.rotation.y = frontTurn;
        const player = made.playerObject;
        const step = () => {
          player.rotation.y += (target.current - player.rotation.y) * 0.16;
          frame = requestAnimationFrame(step);
        };
        frame = requestAnimationFrame(step);
        setViewer(made);
      },
      () => setShown(true),
    );
    return () => {
      live = false;
      cancelAnimationFrame(frame);
      made?.dispose();
    };
  }, [width, height, rotatable, animated]);

  useEffect(() => {
    if (!viewer) return;
    if (!texture) {
      viewer.resetSkin();
      setShown(true);
      return;
    }
    let live = true;
    // A skin that fails to load still shows the canvas.
    const reveal = () => live && setShown(true);
    viewer.loadSkin(texture, { model: viewerModel(model) }).then(reveal, reveal);
    return () => {
      live = false;
    };
  }, [viewer, texture, model]);

  useEffect(() => {
    if (!viewer) return;
    if (cape) viewer.loadCape(cape).catch(() => viewer.resetCape());
    else viewer.resetCape();
  }, [viewer, cape]);

  return (
    <canvas
      ref={canvasRef}
      width={width}
      height={height}
      className="skin-viewer-canvas"
      style={{ width, height, opacity: shown ? 1 : 0 }}
    />
  );
}
