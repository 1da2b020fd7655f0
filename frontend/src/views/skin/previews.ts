// Preset previews: a front and a back picture per texture, model and cape, rendered off-screen
// by one paused viewer at a time and kept for the run, in place of a live viewer per card.
import { loadSkinview, viewerModel } from "./skinview";

export interface Preview {
  front: string;
  back: string;
}

export interface PreviewRequest {
  texture: string;
  model: string;
  cape: string | null;
}

const done = new Map<string, Promise<Preview>>();
// Every render waits for the one before it, so that only one viewer exists at a time.
let queue: Promise<unknown> = Promise.resolve();

const keyOf = ({ texture, model, cape }: PreviewRequest) => JSON.stringify([texture, model, cape ?? ""]);

/** The pictures of a combination: a finished or waiting render is reused. */
export function requestPreview(request: PreviewRequest): Promise<Preview> {
  const key = keyOf(request);
  const known = done.get(key);
  if (known) return known;
  const result = queue.then(() => render(request));
  queue = result.catch(() => undefined);
  done.set(key, result);
  // A failed render is not kept, so that the next card asking for it tries again.
  result.catch(() => {
    if (done.get(key) === result) done.delete(key);
  });
  return result;
}

/** The finished pictures of a combination, if it rendered already (for a card's first draw). */
export function finishedPreview(request: PreviewRequest): Preview | undefined {
  return finished.get(keyOf(request));
}

const finished = new Map<string, Preview>();

async function render(request: PreviewRequest): Promise<Preview> {
  const { SkinViewer } = await loadSkinview();
  const canvas = document.createElement("canvas");
  const viewer = new SkinViewer({ canvas, width: 200, height: 250, renderPaused: true, preserveDrawingBuffer: true });
  try {
    viewer.fov = 20;
    viewer.zoom = 1.11;
    viewer.playerObject.position.y = -4;
    viewer.playerObject.position.x = -2.2;
    await viewer.loadSkin(request.texture, { model: viewerModel(request.model) });
    if (request.cape) {
      try {
        await viewer.loadCape(request.cape);
      } catch {
        // The preview shows the skin without the cape.
      }
    }
    viewer.playerObject.rotation.y = 0.5;
    viewer.render();
    const front = viewer.canvas.toDataURL();
    viewer.playerObject.rotation.y = 0.5 + Math.PI;
    viewer.render();
    const back = viewer.canvas.toDataURL();
    const preview = { front, back };
    finished.set(keyOf(request), preview);
    return preview;
  } finally {
    viewer.dispose();
  }
}
