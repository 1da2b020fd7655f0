// Thumbnails of screenshots, for the page's lifetime: made by the back end, each path and size
// asked for once, at most two at a time. The viewer's large picture goes ahead of every small one;
// of the small ones, the tile nearest the view goes first, and one whose tile has gone (scrolled
// far away) is never asked for.

export type FetchThumb = (path: string, large: boolean) => Promise<string>;

/** How far the asker lies from what the player sees: 0 on screen, else its distance in pixels. */
export type Place = () => number;

export interface ThumbWish {
  result: Promise<string>;
  /** The asker no longer needs the picture: a request nobody waits for leaves the queue unasked. */
  drop(): void;
}

export interface ThumbSource {
  /** The address already known for this picture, or null. */
  cached(path: string, large: boolean): string | null;
  /** Asks for the picture; a failure is not kept, so a later request tries again. */
  want(path: string, large: boolean, place?: Place): ThumbWish;
  /** The same, by an asker that never drops it. */
  load(path: string, large: boolean): Promise<string>;
}

interface Job {
  path: string;
  large: boolean;
  /** When it was first asked for: ties go to the earlier one, large ones to the later one. */
  order: number;
  askers: Set<{ place?: Place }>;
  result: Promise<string>;
  settle: { resolve: (url: string) => void; reject: (failure: unknown) => void };
}

export const thumbKey = (path: string, large: boolean) => `${path}|${large ? "l" : "s"}`;

/** The job to start next: large ones first (the latest asked), then the nearest small one. */
function nextJob(waiting: readonly Job[]): number {
  let best = -1;
  let bestPlace = 0;
  waiting.forEach((job, at) => {
    if (job.large) {
      if (best < 0 || !waiting[best].large || job.order > waiting[best].order) {
        best = at;
        bestPlace = -1;
      }
      return;
    }
    if (best >= 0 && waiting[best].large) return;
    let place = Infinity;
    for (const asker of job.askers) place = Math.min(place, asker.place ? asker.place() : 0);
    if (best < 0 || place < bestPlace) {
      best = at;
      bestPlace = place;
    }
  });
  return best;
}

export function createThumbSource(fetchThumb: FetchThumb, limit = 2): ThumbSource {
  const ready = new Map<string, string>();
  const jobs = new Map<string, Job>();
  const waiting: Job[] = [];
  let running = 0;
  let asked = 0;
  let pumping = false;

  const run = (job: Job) => {
    running++;
    let call: Promise<string>;
    try {
      call = fetchThumb(job.path, job.large);
    } catch (failure) {
      call = Promise.reject(failure);
    }
    const key = thumbKey(job.path, job.large);
    call
      .then(
        (url) => {
          ready.set(key, url);
          jobs.delete(key);
          job.settle.resolve(url);
        },
        (failure: unknown) => {
          jobs.delete(key);
          job.settle.reject(failure);
        },
      )
      .finally(() => {
        running--;
        startMore();
      });
  };

  const startMore = () => {
    while (running < limit && waiting.length > 0) run(waiting.splice(nextJob(waiting), 1)[0]);
  };
  // Everything a render asks for is in the queue before the nearest is chosen.
  const soon = () => {
    if (pumping) return;
    pumping = true;
    queueMicrotask(() => {
      pumping = false;
      startMore();
    });
  };

  const want = (path: string, large: boolean, place?: Place): ThumbWish => {
    const key = thumbKey(path, large);
    const known = ready.get(key);
    if (known !== undefined) return { result: Promise.resolve(known), drop: () => undefined };
    let job = jobs.get(key);
    if (!job) {
      let settle!: Job["settle"];
      const result = new Promise<string>((resolve, reject) => (settle = { resolve, reject }));
      job = { path, large, order: asked++, askers: new Set(), result, settle };
      jobs.set(key, job);
      waiting.push(job);
      soon();
    }
    const asker = { place };
    const mine = job;
    mine.askers.add(asker);
    return {
      result: mine.result,
      drop() {
        mine.askers.delete(asker);
        const at = waiting.indexOf(mine);
        if (mine.askers.size > 0 || at < 0) return;
        waiting.splice(at, 1);
        jobs.delete(key);
      },
    };
  };

  return {
    cached: (path, large) => ready.get(thumbKey(path, large)) ?? null,
    want,
    load: (path, large) => want(path, large).result,
  };
}
