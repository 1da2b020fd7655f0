// Thumbnails of screenshots, for the page's lifetime: made by the back end, each path and size
// asked for once, at most two at a time. The viewer's large picture goes ahead of every small one
// the grid still waits for.

export type FetchThumb = (path: string, large: boolean) => Promise<string>;

export interface ThumbSource {
  /** The address already known for this picture, or null. */
  cached(path: string, large: boolean): string | null;
  /** The picture's address; a failure is not kept, so a later request tries again. */
  load(path: string, large: boolean): Promise<string>;
}

interface Job {
  run: () => void;
}

export const thumbKey = (path: string, large: boolean) => `${path}|${large ? "l" : "s"}`;

export function createThumbSource(fetchThumb: FetchThumb, limit = 2): ThumbSource {
  const ready = new Map<string, string>();
  const asked = new Map<string, Promise<string>>();
  const waiting: Job[] = [];
  let running = 0;

  const startMore = () => {
    while (running < limit && waiting.length > 0) waiting.shift()!.run();
  };

  const enqueue = (path: string, large: boolean): Promise<string> =>
    new Promise<string>((resolve, reject) => {
      const job: Job = {
        run: () => {
          running++;
          let call: Promise<string>;
          try {
            call = fetchThumb(path, large);
          } catch (failure) {
            call = Promise.reject(failure);
          }
          call.then(resolve, reject).finally(() => {
            running--;
            startMore();
          });
        },
      };
      if (large) waiting.unshift(job);
      else waiting.push(job);
      startMore();
    });

  return {
    cached: (path, large) => ready.get(thumbKey(path, large)) ?? null,
    load(path, large) {
      const key = thumbKey(path, large);
      const known = ready.get(key);
      if (known !== undefined) return Promise.resolve(known);
      const pending = asked.get(key);
      if (pending) return pending;
      const request = enqueue(path, large).then(
        (url) => {
          ready.set(key, url);
          asked.delete(key);
          return url;
        },
        (failure: unknown) => {
          asked.delete(key);
          throw failure;
        },
      );
      asked.set(key, request);
      return request;
    },
  };
}
