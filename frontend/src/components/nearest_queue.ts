// Fetches of pictures (or any text) that many parts of a screen ask for at once, for as long as
// the queue lives: each key asked for once, at most `limit` at a time. An urgent request goes
// ahead of every other (the latest asked first); of the others, the one whose asker lies nearest
// the view goes first (ties to the earlier asked), and one whose askers all went before its turn
// (scrolled far away) is never asked for. A failure is not kept, so a later request tries again.

/** How far the asker lies from what the player sees: 0 on screen, else its distance in pixels. */
export type Place = () => number;

export interface Wish {
  result: Promise<string>;
  /** The asker no longer needs the answer: a request nobody waits for leaves the queue unasked. */
  drop(): void;
}

export interface WishOptions {
  place?: Place;
  /** Goes ahead of every request that is not. */
  urgent?: boolean;
}

export interface NearestQueue {
  /** The answer already known for this key, or null. */
  cached(key: string): string | null;
  /** Asks for the key's answer; `fetch` runs once the request's turn comes, unless a request for
   *  the same key already waits or runs. */
  want(key: string, fetch: () => Promise<string>, options?: WishOptions): Wish;
}

interface Job {
  key: string;
  fetch: () => Promise<string>;
  urgent: boolean;
  /** When it was first asked for: ties go to the earlier one, urgent ones to the later one. */
  order: number;
  askers: Set<{ place?: Place }>;
  result: Promise<string>;
  settle: { resolve: (answer: string) => void; reject: (failure: unknown) => void };
}

/** The job to start next: urgent ones first (the latest asked), then the nearest other one. */
function nextJob(waiting: readonly Job[]): number {
  let best = -1;
  let bestPlace = 0;
  waiting.forEach((job, at) => {
    if (job.urgent) {
      if (best < 0 || !waiting[best].urgent || job.order > waiting[best].order) {
        best = at;
        bestPlace = -1;
      }
      return;
    }
    if (best >= 0 && waiting[best].urgent) return;
    let place = Infinity;
    for (const asker of job.askers) place = Math.min(place, asker.place ? asker.place() : 0);
    if (best < 0 || place < bestPlace) {
      best = at;
      bestPlace = place;
    }
  });
  return best;
}

export function createNearestQueue(limit: number): NearestQueue {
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
      call = job.fetch();
    } catch (failure) {
      call = Promise.reject(failure);
    }
    call
      .then(
        (answer) => {
          ready.set(job.key, answer);
          jobs.delete(job.key);
          job.settle.resolve(answer);
        },
        (failure: unknown) => {
          jobs.delete(job.key);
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

  const want = (key: string, fetch: () => Promise<string>, options: WishOptions = {}): Wish => {
    const known = ready.get(key);
    if (known !== undefined) return { result: Promise.resolve(known), drop: () => undefined };
    let job = jobs.get(key);
    if (!job) {
      let settle!: Job["settle"];
      const result = new Promise<string>((resolve, reject) => (settle = { resolve, reject }));
      job = { key, fetch, urgent: options.urgent === true, order: asked++, askers: new Set(), result, settle };
      jobs.set(key, job);
      waiting.push(job);
      soon();
    }
    const asker = { place: options.place };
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

  return { cached: (key) => ready.get(key) ?? null, want };
}
