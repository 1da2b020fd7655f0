// A live, rotatable player on a canvas: the main viewer and the editor's.
import { useEffect, useRef, useState } from "react";
import type { SkinViewer } from "skinview3d";
import { loadSkinview, viewerModel } from "./skinview";
import { startViewerFrames } from "./viewer_frames";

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
/** The share of the way to the target turn that one sixtieth of a second moves the player. */
const turnShare = 0.16;

export function PlayerViewer({ texture, model, cape, width, height, rotatable = true, animated = true, back = false }: PlayerViewerProps) {
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const [viewer, setViewer] = useState<SkinViewer | null>(null);
  const [shown, setShown] = useState(false);
  const target = useRef(frontTurn);
  target.current = back ? frontTurn + Math.PI : frontTurn;

  useEffect(() => {
    let live = true;
    let made: SkinViewer | null = null;
    let stopFrames = () => {};
    loadSkinview().then(
      (library) => {
        const canvas = canvasRef.current;
        if (!live || !canvas) return;
        // The viewer draws through our frames, not the library's loop at the display's rate.
        made = new library.SkinViewer({ canvas, width, height, renderPaused: true });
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
        const shown = made;
        const player = made.playerObject;
        stopFrames = startViewerFrames(canvas, (seconds) => {
          // 16 % of the way to the target turn per sixtieth of a second, whatever the frame rate.
          player.rotation.y += (target.current - player.rotation.y) * (1 - Math.pow(1 - turnShare, seconds * 60));
          shown.animation?.update(player, seconds);
          shown.controls.update();
          shown.render();
        });
        setViewer(made);
      },
      () => setShown(true),
    );
    return () => {
      live = false;
      stopFrames();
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
