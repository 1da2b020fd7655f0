// A screenshot's thumbnail for a tile (small) or the viewer (large): ready at once when known,
// else asked for through the page's one queue, and withdrawn from it when the asker goes. Outside
// the shell the file itself is shown.
import { useEffect, useState } from "react";
import { screenshotThumb } from "../../api/app";
import { fileSrc, isDesktopShell } from "../../api/shell";
import { createThumbSource, thumbKey, type Place } from "./thumb_queue";

const thumbnails = createThumbSource(async (path, large) => {
  const answer = await screenshotThumb(path, large);
  if (answer === "") throw new Error("no thumbnail");
  return fileSrc(answer);
});

function readyUrl(path: string, large: boolean): string | null {
  return isDesktopShell() ? thumbnails.cached(path, large) : fileSrc(path);
}

export interface Thumbnail {
  url: string | null;
  failed: boolean;
}

/** `place` tells the queue how near the asker is to the view (a tile); none asks in turn. */
export function useThumbnail(path: string, large: boolean, place?: Place): Thumbnail {
  const key = thumbKey(path, large);
  const [state, setState] = useState(() => ({ key, url: readyUrl(path, large), failed: false }));
  // Another picture starts over within this render, so no frame shows the previous one.
  let current = state;
  if (state.key !== key) {
    current = { key, url: readyUrl(path, large), failed: false };
    setState(current);
  }

  const known = current.url !== null;
  useEffect(() => {
    if (known) return;
    let live = true;
    const wish = thumbnails.want(path, large, place);
    wish.result.then(
      (url) => live && setState({ key, url, failed: false }),
      () => live && setState({ key, url: null, failed: true }),
    );
    return () => {
      live = false;
      wish.drop();
    };
  }, [key, known, path, large, place]);

  return { url: current.url, failed: current.failed };
}
