// Thumbnails of screenshots, for the page's lifetime: made by the back end, each path and size
// asked for once, at most two at a time, through the nearest-first queue. The viewer's large
// picture goes ahead of every small one; of the small ones, the tile nearest the view goes first,
// and one whose tile has gone (scrolled far away) is never asked for.
import { createNearestQueue, type Place, type Wish } from "../../components/nearest_queue";

export type { Place };

export type FetchThumb = (path: string, large: boolean) => Promise<string>;

export type ThumbWish = Wish;

export interface ThumbSource {
  /** The address already known for this picture, or null. */
  cached(path: string, large: boolean): string | null;
  /** Asks for the picture; a failure is not kept, so a later request tries again. */
  want(path: string, large: boolean, place?: Place): ThumbWish;
  /** The same, by an asker that never drops it. */
  load(path: string, large: boolean): Promise<string>;
}

export const thumbKey = (path: string, large: boolean) => `${path}|${large ? "l" : "s"}`;

export function createThumbSource(fetchThumb: FetchThumb, limit = 2): ThumbSource {
  const queue = createNearestQueue(limit);
  const want = (path: string, large: boolean, place?: Place): ThumbWish =>
    queue.want(thumbKey(path, large), () => fetchThumb(path, large), { place, urgent: large });
  return {
    cached: (path, large) => queue.cached(thumbKey(path, large)),
    want,
    load: (path, large) => want(path, large).result,
  };
}
