// The Screenshots view with long lists: the built page in Debian's Chromium (headless, driven by
// playwright-core), served on 127.0.0.1 under the shell's content-security policy, with the
// browser tests' shell double in its scenarios "screenshots-10000" and "screenshots-1000". Every
// `screenshot_thumb` is answered after THUMB_DELAY ms (20) by this file's extension of the double,
// standing for the back end's decoding, with a distinct address per path and size.
// In a fresh page per run (window 1600 by 1000):
// - 10,000 screenshots: from the press on "Screenshots" in the sidebar until the grid stops
//   growing (no tile added for a second; the figure is the time of the last one added), and the
//   elements in the main area then, after a jump to the middle and after one to the bottom;
// - 1,000 screenshots: once the grid has stopped growing, a jump to the bottom of the main area,
//   and the time from the jump until the last screenshot's thumbnail is shown (its image loaded).
// Prints medians of RUNS runs per case. Builds nothing: run `npx vite build` in frontend/ first.
//
// Usage: node bench/frontend/screenshots_long.mjs [DIST_DIR [RUNS]]
//   DIST_DIR defaults to $VEXORA_DIST_DIR, else frontend/dist; RUNS (per case) to 3.
import { assetsToPageFiles, benchArgs, loaded, median, ms, newBenchContext, openPage, runBench, settle, startBench, withShellDouble } from "./bench_kit.mjs";

const { dist, count: runs, fail } = benchArgs(import.meta.url, { name: "screenshots_long", count: 3 });
const thumbDelay = 20;

// On top of the double: each thumbnail answered after the delay, the shell's asset addresses
// mapped back onto the page's own files.
const extra = String.raw`(() => {
  const handler = window.webkit.messageHandlers.vexora;
  const post = handler.postMessage.bind(handler);
  handler.postMessage = (message) => {
    if (message?.cmd !== "screenshot_thumb") return post(message);
    const { path, large } = message.args;
    window.__shellRequests.push(JSON.parse(JSON.stringify(message)));
    setTimeout(() => window.__vexora_reply(message.id, true, "/vexora-logo.png?shot=" + encodeURIComponent(path) + "&size=" + (large ? "l" : "s")), ${thumbDelay});
  };
  ${assetsToPageFiles}
})();`;

const bench = await startBench({ dist, standIn: withShellDouble(extra), fail });
const { browser } = bench;

/** In the page: presses "Screenshots" and resolves with the ms until the last tile was added. */
function timeGrid() {
  return new Promise((settled, failed) => {
    let last = null;
    let quiet = null;
    const start = performance.now();
    const count = () => document.querySelectorAll(".shot-tile").length;
    let seen = 0;
    const watch = new MutationObserver(() => {
      const now = count();
      if (now === seen) return;
      seen = now;
      last = performance.now();
      clearTimeout(quiet);
      quiet = setTimeout(() => {
        watch.disconnect();
        settled(last - start);
      }, 1000);
    });
    watch.observe(document.body, { childList: true, subtree: true });
    setTimeout(() => failed(new Error("the grid still grows after 120 s")), 120_000);
    [...document.querySelectorAll(".sidebar-nav .sidebar-entry")].find((entry) => entry.textContent.includes("Screenshots")).click();
  });
}

/** In the page: the main area scrolled to `share` of its height, then the elements in it. */
function elementsAfterJump(share) {
  return new Promise((settled) => {
    const main = document.querySelector("main");
    main.scrollTop = share * (main.scrollHeight - main.clientHeight);
    requestAnimationFrame(() => requestAnimationFrame(() => settled(main.querySelectorAll("*").length)));
  });
}

/** In the page: a jump to the bottom; resolves with the ms until the last tile's picture loaded. */
function timeLastThumb(lastName) {
  return new Promise((settled, failed) => {
    const main = document.querySelector("main");
    const shown = () => {
      const tile = [...document.querySelectorAll(".shot-tile-open")].find((node) => node.getAttribute("aria-label") === lastName);
      return tile?.querySelector(".shot-tile-img.loaded") != null;
    };
    const watch = new MutationObserver(() => {
      if (!shown()) return;
      watch.disconnect();
      requestAnimationFrame(() => settled(performance.now() - start));
    });
    watch.observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ["class"] });
    setTimeout(() => failed(new Error("the last thumbnail not shown after 120 s")), 120_000);
    const start = performance.now();
    main.scrollTop = main.scrollHeight;
  });
}

async function fresh(scenario, body) {
  const context = await newBenchContext(bench, { width: 1600, height: 1000 });
  try {
    const { page, problems } = await openPage(context, bench, `/?scenario=${scenario}`);
    await loaded(page);
    await settle(page);
    const result = await body(page);
    if (problems.length > 0) throw new Error(`the page failed: ${problems.join("; ")}`);
    return result;
  } finally {
    await context.close();
  }
}

const long = () =>
  fresh("screenshots-10000", async (page) => {
    const draw = await page.evaluate(timeGrid);
    const top = await page.evaluate(() => document.querySelector("main").querySelectorAll("*").length);
    const middle = await page.evaluate(elementsAfterJump, 0.5);
    const bottom = await page.evaluate(elementsAfterJump, 1);
    return { draw, top, middle, bottom };
  });

const jump = () =>
  fresh("screenshots-1000", async (page) => {
    await page.evaluate(timeGrid);
    return page.evaluate(timeLastThumb, "shot-00999.png");
  });

await runBench("screenshots_long", bench, async () => {
  const longs = [];
  const jumps = [];
  for (let run = 0; run < runs; run++) {
    longs.push(await long());
    jumps.push(await jump());
  }
  const of = (figure) => median(longs.map(figure));
  console.log(`Screenshots view, long lists (${runs} runs per case, Chromium ${browser.version()} headless, 1600 by 1000)`);
  console.log(`  10,000 screenshots: grid drawn after ${ms(of((r) => r.draw))}`);
  console.log(`    elements in the main area: top ${of((r) => r.top)}, middle ${of((r) => r.middle)}, bottom ${of((r) => r.bottom)}`);
  console.log(`  1,000 screenshots, thumbnails answered after ${thumbDelay} ms: last thumbnail shown ${ms(median(jumps))} after a jump to the bottom`);
});
