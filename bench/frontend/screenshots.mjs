// The Screenshots view's thumbnails: the built page in Debian's Chromium (headless, driven by
// playwright-core), served on 127.0.0.1 under the shell's content-security policy, with the
// browser tests' shell double and a few answers of this file's own on top: `list_screenshots`
// lists 600 screenshots of the selected instance, and every `screenshot_thumb` is answered after
// 30 ms with a file of the page (a distinct address per path and size, so each picture really
// loads). The page asks at most two thumbnails at a time, the viewer's large one ahead of the
// grid's small ones.
// In a fresh page per run, opens the view from the sidebar and times, with the page's own clock:
// - grid: from the press to the painted frame in which 48 tiles show their pictures;
// - viewer: from the press on a tile (the tenth) to the painted frame in which the viewer's large
//   picture is shown (its fade-in begins).
// Two cases: "pending" opens the viewer as soon as all 600 tiles are drawn, with nearly all of
// the grid's requests still waiting; "none pending" first waits until every small thumbnail is
// answered. Prints medians of RUNS runs per case.
// Target: the viewer's figure with the grid's requests pending within 2 times the one with none.
// Builds nothing: run `npx vite build` in frontend/ first, or give another build's folder.
//
// Usage: node bench/frontend/screenshots.mjs [DIST_DIR [RUNS]]
//   DIST_DIR defaults to $VEXORA_DIST_DIR, else frontend/dist; RUNS (per case) to 5.
import {
  assetsToPageFiles,
  benchArgs,
  loaded,
  median,
  ms,
  newBenchContext,
  openPage,
  runBench,
  settle,
  startBench,
  withShellDouble,
} from "./bench_kit.mjs";

const { dist, count: runs, fail } = benchArgs(import.meta.url, { name: "screenshots", count: 5 });
const shots = 600;
const thumbDelay = 30;
const gridFigure = 48;
const viewedTile = 9;

// On top of the double (loaded right after it). `window.__thumbs` counts the thumbnail requests
// the stand-in answered and those it still works on. The shell's asset addresses are mapped back
// onto the page's own files, which a plain browser can load.
const extra = String.raw`(() => {
  const count = ${shots};
  const delay = ${thumbDelay};
  const folder = "/home/user/.local/share/vexora/instances/own/minecraft/screenshots/";
  const newest = Date.UTC(2025, 5, 1);
  const entries = Array.from({ length: count }, (_, i) => ({
    name: "2025-06-01_12." + String(i).padStart(4, "0") + ".png",
    path: folder + "2025-06-01_12." + String(i).padStart(4, "0") + ".png",
    modified: newest - i * 60000,
    size: 2400000 + i,
    instance: "own",
    starred: false,
  }));
  const thumbs = { small: 0, large: 0, working: 0 };
  window.__thumbs = thumbs;
  const handler = window.webkit.messageHandlers.vexora;
  const post = handler.postMessage.bind(handler);
  handler.postMessage = (message) => {
    const id = message?.id;
    if (message?.cmd === "list_screenshots") {
      setTimeout(() => window.__vexora_reply(id, true, JSON.parse(JSON.stringify(entries))), 0);
      return;
    }
    if (message?.cmd !== "screenshot_thumb") return post(message);
    const { path, large } = message.args;
    thumbs.working++;
    setTimeout(() => {
      thumbs.working--;
      thumbs[large ? "large" : "small"]++;
      const index = entries.findIndex((entry) => entry.path === path);
      window.__vexora_reply(id, true, "/vexora-logo.png?shot=" + index + "&size=" + (large ? "l" : "s"));
    }, delay);
  };
  ${assetsToPageFiles}
})();`;

const bench = await startBench({ dist, standIn: withShellDouble(extra), fail });
const { browser } = bench;

/**
 * In the page: presses `press` ("view": the sidebar's Screenshots, "tile": the viewed tile) and
 * resolves with the ms from the press to the painted frame after `until` ("grid": the tiles with
 * pictures, "viewer": the large picture) first holds.
 */
function timeUntil([press, until, gridFigure, viewedTile]) {
  const presses = {
    view: () => [...document.querySelectorAll(".sidebar-nav .sidebar-entry")].find((entry) => entry.textContent.includes("Screenshots")).click(),
    tile: () => document.querySelectorAll(".shot-tile-open")[viewedTile].click(),
  };
  const checks = {
    grid: () => document.querySelectorAll(".shot-tile-img.loaded").length >= gridFigure,
    viewer: () => document.querySelector(".shot-viewer-img.loaded") !== null,
  };
  const done = checks[until];
  return new Promise((settled, failed) => {
    const afterPaint = (record) =>
      requestAnimationFrame(() => {
        const after = new MessageChannel();
        after.port1.onmessage = () => record(performance.now());
        after.port2.postMessage(null);
      });
    let seen = false;
    const check = () => {
      if (seen || !done()) return;
      seen = true;
      watch.disconnect();
      afterPaint((at) => settled(at - start));
    };
    const watch = new MutationObserver(check);
    watch.observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ["class"] });
    setTimeout(() => failed(new Error(`"${until}" not shown after 60 s`)), 60_000);
    const start = performance.now();
    presses[press]();
    check();
  });
}

const timed = (page, press, until) => page.evaluate(timeUntil, [press, until, gridFigure, viewedTile]);

/** One run in a fresh page; `pending` opens the viewer before the grid's requests are answered. */
async function timeOnce(pending) {
  const context = await newBenchContext(bench, { width: 1600, height: 1440 });
  try {
    const { page, problems } = await openPage(context, bench);
    await loaded(page);
    // Let the opening settle so both cases start from a quiet page.
    await settle(page);
    let grid;
    let waiting;
    if (pending) {
      // The grid's figure runs on while the viewer's picture is asked for.
      const gridTiming = timed(page, "view", "grid");
      await page.waitForFunction((count) => document.querySelectorAll(".shot-tile").length === count, shots);
      waiting = await page.evaluate((count) => count - window.__thumbs.small - window.__thumbs.working, shots);
      const viewer = await timed(page, "tile", "viewer");
      grid = await gridTiming;
      if (problems.length > 0) throw new Error(`the page failed: ${problems.join("; ")}`);
      return { grid, viewer, waiting };
    }
    grid = await timed(page, "view", "grid");
    await page.waitForFunction((count) => window.__thumbs.small === count && window.__thumbs.working === 0, shots, { timeout: 120_000 });
    waiting = 0;
    const viewer = await timed(page, "tile", "viewer");
    const large = await page.evaluate(() => window.__thumbs.large);
    if (problems.length > 0) throw new Error(`the page failed: ${problems.join("; ")}`);
    if (large !== 1) throw new Error(`${large} large thumbnails asked for, not 1`);
    return { grid, viewer, waiting };
  } finally {
    await context.close();
  }
}

await runBench("screenshots", bench, async () => {
  const cases = [
    ["pending", true],
    ["none pending", false],
  ];
  const results = Object.fromEntries(cases.map(([name]) => [name, []]));
  // A first, untimed round of each case; then the cases alternate, so drift hits both alike.
  for (const [, pending] of cases) await timeOnce(pending);
  for (let run = 0; run < runs; run++) for (const [name, pending] of cases) results[name].push(await timeOnce(pending));

  const medianOf = (name, figure) => median(results[name].map(figure));
  console.log(
    `Screenshots view, ${shots} screenshots, each thumbnail answered after ${thumbDelay} ms (${runs} runs per case, Chromium ${browser.version()} headless)`,
  );
  console.log(`  case          grid requests waiting  ${gridFigure} tiles with pictures  viewer's large picture`);
  for (const [name] of cases) {
    console.log(
      `  ${name.padEnd(12)}  ${String(medianOf(name, (t) => t.waiting)).padStart(21)}` +
        `  ${ms(medianOf(name, (t) => t.grid)).padStart(24)}  ${ms(medianOf(name, (t) => t.viewer)).padStart(22)}`,
    );
  }
  const ratio = medianOf("pending", (t) => t.viewer) / medianOf("none pending", (t) => t.viewer);
  console.log(`  viewer, pending against none pending: ratio ${ratio.toFixed(2)} (target at most 2: ${ratio <= 2 ? "holds" : "missed"})`);
});
