// A live, rotatable player on a canvas: the main viewer and the editor's.
import { useEffect, useRef, useState } from "react";
import type { SkinViewer } from "skinview3d";
import { loadSkinview, viewerModel } from "./skinview";
import { startViewerFrames, type ViewerFrames } from "./viewer_frames";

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

/**
 * Where the picture stands, in pixels: for each thing that turns, its angle times the reach of
 * what it turns (in model units: a limb's length, the body's half width for the player's and the
 * camera's turn), times the pixels a unit takes at the player's distance.
 */
function picture(viewer: SkinViewer, height: number): number[] {
  const { camera, controls, playerObject } = viewer;
  const unit = height / (2 * camera.position.length() * Math.tan((camera.fov * Math.PI) / 360));
  const { skin, cape } = playerObject;
  const parts = [
    [skin.head, 8],
    [skin.body, 12],
    [skin.leftArm, 12],
    [skin.rightArm, 12],
    [skin.leftLeg, 12],
    [skin.rightLeg, 12],
    [cape, 16],
  ] as const;
  const pixels = [playerObject.rotation.y * 8 * unit, controls.getAzimuthalAngle() * 8 * unit];
  for (const [part, reach] of parts) {
    const { x, y, z } = part.rotation;
    pixels.push(x * reach * unit, y * reach * unit, z * reach * unit);
  }
  return pixels;
}

export function PlayerViewer({ texture, model, cape, width, height, rotatable = true, animated = true, back = false }: PlayerViewerProps) {
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const [viewer, setViewer] = useState<SkinViewer | null>(null);
  const [shown, setShown] = useState(false);
  const frames = useRef<ViewerFrames | null>(null);
  const target = useRef(frontTurn);
  target.current = back ? frontTurn + Math.PI : frontTurn;

  useEffect(() => {
    let live = true;
    let made: SkinViewer | null = null;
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
        frames.current = startViewerFrames(canvas, {
          step: (seconds) => {
            // 16 % of the way to the target turn per sixtieth of a second, whatever the frame rate.
            player.rotation.y += (target.current - player.rotation.y) * (1 - Math.pow(1 - turnShare, seconds * 60));
            shown.animation?.update(player, seconds);
            shown.controls.update();
            return picture(shown, height);
          },
          render: () => shown.render(),
        });
        setViewer(made);
      },
      () => setShown(true),
    );
    return () => {
      live = false;
      frames.current?.stop();
      frames.current = null;
      made?.dispose();
    };
  }, [width, height, rotatable, animated]);

  useEffect(() => {
    if (!viewer) return;
    if (!texture) {
      viewer.resetSkin();
      frames.current?.redraw();
      setShown(true);
      return;
    }
    let live = true;
    // A skin that fails to load still shows the canvas.
    const reveal = () => {
      if (!live) return;
      frames.current?.redraw();
      setShown(true);
    };
    viewer.loadSkin(texture, { model: viewerModel(model) }).then(reveal, reveal);
    return () => {
      live = false;
    };
  }, [viewer, texture, model]);

  useEffect(() => {
    if (!viewer) return;
    const redraw = () => frames.current?.redraw();
    if (cape) {
      viewer.loadCape(cape).then(redraw, () => {
        viewer.resetCape();
        redraw();
      });
    } else {
      viewer.resetCape();
      redraw();
    }
  }, [viewer, cape]);

  return (
    <canvas
      ref={canvasRef}
      width={width}
      height={height}
      className="skin-viewer-canvas"
      // Drawn by the compositor on its own: the palette's blur goes over it another way.
      data-own-layer=""
      style={{ width, height, opacity: shown ? 1 : 0 }}
    />
  );
}
