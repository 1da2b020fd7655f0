// Opening the log viewer on a long log: the built page in Debian's Chromium (headless, driven by
// playwright-core), served on 127.0.0.1 under the shell's content-security policy, with the log
// viewer benchmark's stand-in for the shell (log_viewer_shell.js) holding a log of 1 MiB or
// 8 MiB that is not written to. Each run opens the live viewer from the sidebar's running-game
// box in a fresh page and times the press until the frame that shows the first line is painted.
// Two answers to the viewer's first read are compared: "window", the whole log up to the back
// end's 8 MiB window (what a viewer that does not ask for its bound gets: a longer log costs as
// much as 8 MiB), and "bounded", only the 5,000 lines the viewer keeps, as it asks. Prints the
// median time, the characters of the answer and the lines shown, per case.
// Builds nothing: run `npx vite build` in frontend/ first, or give another build's folder.
//
// Usage: node bench/frontend/log_open.mjs [DIST_DIR [RUNS]]
//   DIST_DIR defaults to $VEXORA_DIST_DIR, else frontend/dist; RUNS (per case) to 5.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { benchArgs, here, median, ms, newBenchContext, openPage, runBench, settle, startBench, withShellRecords } from "./bench_kit.mjs";

const { dist, count: runs, fail } = benchArgs(import.meta.url, { name: "log_open", count: 5 });
const standIn = withShellRecords(readFileSync(join(here, "log_viewer_shell.js")));
const sizes = [
  ["1 MiB", 1 << 20],
  ["8 MiB", 8 << 20],
];

const bench = await startBench({ dist, standIn, fail });

/** One fresh page: ms from the press to the painted first line, the answer's characters, the lines shown. */
async function openOnce(bytes, bounded) {
  const context = await newBenchContext(bench);
  try {
    const { page, problems } = await openPage(context, bench);
    const button = page.locator(".sidebar-running .btn-secondary");
    await button.waitFor();
    await settle(page);
    await page.evaluate(([size, bound]) => window.__bench.openOn(size, bound), [bytes, bounded]);
    const time = await page.evaluate(
      () =>
        new Promise((done) => {
          const found = () => document.querySelector('[data-testid="log-lines"] .log-line');
          const painted = () =>
            requestAnimationFrame(() => {
              const after = new MessageChannel();
              after.port1.onmessage = () => done(performance.now() - began);
              after.port2.postMessage(null);
            });
          const observer = new MutationObserver(() => {
            if (!found()) return;
            observer.disconnect();
            painted();
          });
          observer.observe(document.body, { childList: true, subtree: true });
          const began = performance.now();
          document.querySelector(".sidebar-running .btn-secondary").click();
        }),
    );
    const shown = await page.locator('[data-testid="log-lines"] .log-line').count();
    const answered = await page.evaluate(() => window.__bench.answered);
    if (problems.length > 0) throw new Error(`the page failed: ${problems.join("; ")}`);
    return { time, shown, answered };
  } finally {
    await context.close();
  }
}

await runBench("log_open", bench, async () => {
  const version = await bench.browser.version();
  console.log(`log viewer, press to first painted line (${runs} runs per case, Chromium ${version} headless)`);
  for (const [name, bytes] of sizes) {
    for (const [mode, bounded] of [
      ["window", false],
      ["bounded", true],
    ]) {
      const results = [];
      for (let run = 0; run < runs; run += 1) results.push(await openOnce(bytes, bounded));
      const shown = results[0].shown;
      if (results.some((result) => result.shown !== shown)) throw new Error(`${name} ${mode}: the lines shown differ`);
      const answered = results[0].answered.toLocaleString("en");
      console.log(`  ${name.padEnd(6)} ${mode.padEnd(8)} ${ms(median(results.map((r) => r.time)))}   ${answered.padStart(10)} characters answered, ${shown} lines shown`);
    }
  }
});
