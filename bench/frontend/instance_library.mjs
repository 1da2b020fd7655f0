// The instance library with few and with many instances: the built page in Debian's Chromium
// (headless, driven by playwright-core), served on 127.0.0.1 under the shell's content-security
// policy, with the browser tests' shell double in its scenarios "library-13" and "library-1000"
// (13 and 1,000 instances, the featured pack among them, with folders, pins and tags). In a fresh
// page per run, once the page has loaded and settled on the Play view, presses "Instances" in the
// sidebar and times, with the page's own clock from the press:
// - first card: until the first instance card is in the document;
// - painted: until the frame that shows it is painted;
// and, once the library has settled, counts the document's elements (`querySelectorAll("*")`)
// and the instance cards mounted, then again with the main area scrolled halfway down. Both
// layouts: grid (the default) and compact. Prints medians of RUNS runs per case.
// Target: with 1,000 instances the first card within 1.3 times the time with 13, and the
// elements, opened and scrolled, within 2 times those of the 13-instance library as it opens
// (a full screen of cards).
// Builds nothing: run `npx vite build` in frontend/ first, or give another build's folder.
//
// Usage: node bench/frontend/instance_library.mjs [DIST_DIR [RUNS]]
//   DIST_DIR defaults to $VEXORA_DIST_DIR, else frontend/dist; RUNS (per case) to 7.
import {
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

const { dist, count: runs, fail } = benchArgs(import.meta.url, { name: "instance_library", count: 7 });
const sizes = [13, 1000];
const layouts = ["grid", "compact"];

const bench = await startBench({ dist, standIn: withShellDouble(""), fail });
const { browser } = bench;

/**
 * In the page: presses the sidebar's "Instances" and resolves with the times in ms from the press
 * to the first card in the document and to the painted frame that shows it.
 */
function pressAndTime() {
  return new Promise((done, failed) => {
    const entry = [...document.querySelectorAll(".sidebar-nav .sidebar-entry")].find((item) => item.textContent.includes("Instances"));
    if (!entry) return failed(new Error("no sidebar entry \"Instances\""));
    let start = null;
    let firstCard = null;
    const seen = () => {
      if (firstCard !== null || !document.querySelector(".lx-card[data-instance-id]")) return;
      firstCard = performance.now();
      watch.disconnect();
      // After a frame is drawn: an animation frame, then a task.
      requestAnimationFrame(() => {
        const after = new MessageChannel();
        after.port1.onmessage = () => done({ firstCard: firstCard - start, painted: performance.now() - start });
        after.port2.postMessage(null);
      });
    };
    const watch = new MutationObserver(seen);
    watch.observe(document.querySelector("main"), { childList: true, subtree: true });
    setTimeout(() => failed(new Error("no instance card 60 s after the press")), 60_000);
    start = performance.now();
    entry.click();
    seen();
  });
}

/** One run in a fresh page: the times, then the elements once the library has settled. */
async function measureOnce(size, layout) {
  const context = await newBenchContext(bench);
  try {
    if (layout === "compact") await context.addInitScript(() => localStorage.setItem("lx-instances-compact", "1"));
    const { page, problems } = await openPage(context, bench, `/?scenario=library-${size}`);
    await loaded(page);
    await settle(page);
    const { firstCard, painted } = await page.evaluate(pressAndTime);
    // Fonts, images and the view's entry settle before the count.
    await page.evaluate(async () => {
      await document.fonts.ready;
      await new Promise((settled) => setTimeout(settled, 800));
    });
    const count = () =>
      page.evaluate(() => ({
        elements: document.querySelectorAll("*").length,
        cards: document.querySelectorAll(".lx-card[data-instance-id]").length,
      }));
    const counts = await count();
    await page.evaluate(async () => {
      const main = document.querySelector(".main-area");
      main.scrollTop = (main.scrollHeight - main.clientHeight) / 2;
      for (let frame = 0; frame < 3; frame++) await new Promise((drawn) => requestAnimationFrame(drawn));
    });
    const scrolled = await count();
    const wanted = layout === "compact" ? ".lx-card-compact" : ".lx-card-grid";
    if (!(await page.$(wanted))) throw new Error(`the library did not open in its ${layout} layout`);
    if (problems.length > 0) throw new Error(`the page failed: ${problems.join("; ")}`);
    return { firstCard, painted, ...counts, scrolledElements: scrolled.elements, scrolledCards: scrolled.cards };
  } finally {
    await context.close();
  }
}

await runBench("instance_library", bench, async () => {
  const cases = layouts.flatMap((layout) => sizes.map((size) => ({ layout, size })));
  const results = new Map(cases.map((entry) => [`${entry.layout}:${entry.size}`, []]));
  // A first, untimed round of each case; then the cases alternate, so drift hits all alike.
  for (const { layout, size } of cases) await measureOnce(size, layout);
  for (let run = 0; run < runs; run++) {
    for (const { layout, size } of cases) results.get(`${layout}:${size}`).push(await measureOnce(size, layout));
  }

  const medianOf = (layout, size, figure) => median(results.get(`${layout}:${size}`).map(figure));
  console.log(
    `Instance library, from the press on "Instances" (${runs} runs per case, Chromium ${browser.version()} headless, 1200 by 780)`,
  );
  console.log("  layout   instances  first card    painted   elements  cards mounted  scrolled: elements  cards");
  for (const { layout, size } of cases) {
    console.log(
      `  ${layout.padEnd(7)}  ${String(size).padStart(9)}  ${ms(medianOf(layout, size, (r) => r.firstCard))}` +
        `  ${ms(medianOf(layout, size, (r) => r.painted))}  ${String(medianOf(layout, size, (r) => r.elements)).padStart(9)}` +
        `  ${String(medianOf(layout, size, (r) => r.cards)).padStart(13)}` +
        `  ${String(medianOf(layout, size, (r) => r.scrolledElements)).padStart(18)}` +
        `  ${String(medianOf(layout, size, (r) => r.scrolledCards)).padStart(5)}`,
    );
  }
  for (const layout of layouts) {
    const [few, many] = sizes;
    const time = medianOf(layout, many, (r) => r.firstCard) / medianOf(layout, few, (r) => r.firstCard);
    const screenful = medianOf(layout, few, (r) => r.elements);
    const nodes = Math.max(medianOf(layout, many, (r) => r.elements), medianOf(layout, many, (r) => r.scrolledElements)) / screenful;
    console.log(
      `  ${layout}: first card ${many} against ${few}: ratio ${time.toFixed(2)} (target at most 1.3: ${time <= 1.3 ? "holds" : "missed"});` +
        ` elements (the more of opened and scrolled): ratio ${nodes.toFixed(2)} (target under 2: ${nodes < 2 ? "holds" : "missed"})`,
    );
  }
});
