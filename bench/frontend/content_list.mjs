// The Content view's first rows and its longest task: the built page in Debian's Chromium
// (headless, driven by playwright-core), served on 127.0.0.1 under the shell's content-security
// policy, with the browser tests' shell double and a few answers of this file's own on top. In a
// fresh page per run, opens the Content view from the sidebar while the double holds `list_mods`,
// then releases it, from a task of the page, with N rows of the selected instance: Modrinth and
// CurseForge projects whose titles, descriptions and icons are all in the `mi:` cache (so no
// `mod_info` look-up runs) and whose icons are in the image cache (`cached_image` answers a file
// of the page).
// Times, with the page's own clock, from the release to the first painted frame that shows rows
// and to the one that shows all N. The longest task of the page's thread in that span comes from
// a trace of the browser (every task, also those under 50 ms); a `longtask` observer in the page
// reports those of 50 ms or more as well. Prints medians of RUNS runs for 40 and for 800 rows.
// Target: with 800 rows the first figure stays within 1.5 times the 40-row one, and no task
// takes 50 ms or more.
// Builds nothing: run `npx vite build` in frontend/ first, or give another build's folder.
//
// Usage: node bench/frontend/content_list.mjs [DIST_DIR [RUNS]]
//   DIST_DIR defaults to $VEXORA_DIST_DIR, else frontend/dist; RUNS (per case) to 7.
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

const { dist, count: runs, fail } = benchArgs(import.meta.url, { name: "content_list", count: 7 });
const cases = [40, 800];
const revealStep = 40;

// On top of the double (loaded right after it): the image cache answers a file of the page for
// every icon, and the shell's asset addresses are mapped back onto the page's own files, which a
// plain browser can load. Everything else goes to the double.
const extra = String.raw`(() => {
  const handler = window.webkit.messageHandlers.vexora;
  const post = handler.postMessage.bind(handler);
  handler.postMessage = (message) => {
    if (message?.cmd !== "cached_image") return post(message);
    const id = message.id;
    setTimeout(() => window.__vexora_reply(id, true, "/vexora-logo.png"), 0);
  };
  ${assetsToPageFiles}
})();`;

/** A distinct made-up word per index: file stems never collide, so no duplicate notice shows. */
function word(index) {
  const syllables = ["ka", "lo", "mi", "ru", "sen", "ta", "vi", "zor", "del", "pan", "quo", "bex"];
  let text = "";
  let rest = index;
  do {
    text += syllables[rest % syllables.length];
    rest = Math.floor(rest / syllables.length);
  } while (rest > 0);
  return text + "craft";
}

/** `list_mods` rows as the back end lists them (bare), and the `mi:` cache entries that dress them. */
function fixture(count) {
  const rows = [];
  const cache = {};
  for (let i = 0; i < count; i++) {
    const source = i % 3 === 2 ? "curseforge" : "modrinth";
    const category = i % 20 === 19 ? "shaderpacks" : i % 7 === 6 ? "resourcepacks" : "mods";
    const stem = word(i);
    const enabled = i % 9 !== 4;
    const archive = category === "mods" ? "jar" : "zip";
    const filename = `${stem}-${1 + (i % 5)}.${i % 10}.${i % 3}.${archive}${enabled ? "" : ".disabled"}`;
    const projectId = source === "modrinth" ? `mr${String(i).padStart(6, "0")}` : String(300000 + i);
    const versionId = source === "modrinth" ? `v${String(i * 7919).padStart(8, "0")}` : String(4000000 + i);
    rows.push({
      path: `/home/user/.local/share/vexora/instances/own/${category}/${filename}`,
      filename,
      name: stem,
      version: `${1 + (i % 5)}.${i % 10}.${i % 3}`,
      version_id: versionId,
      project_id: projectId,
      source,
      category,
      enabled,
      managed: false,
    });
    cache[`mi:${source}:${projectId}:${versionId}`] = JSON.stringify({
      title: stem[0].toUpperCase() + stem.slice(1),
      description: `Adds ${stem} blocks, items and a few tweaks to the world generation.`,
      icon_url: `https://cdn.example.org/icons/${projectId}.png`,
      version: null,
    });
  }
  return { rows, cache };
}

// The trace gives every task of the page's thread, also those under the observer's 50 ms.
const traceCategories = ["toplevel", "blink.user_timing"];

/** The longest task (ms) of the page's main thread that overlaps the span between the marks. */
function longestTask(trace) {
  const events = trace.traceEvents ?? trace;
  const mark = (name) => events.find((event) => event.name === name);
  const from = mark("content-list-answer");
  const to = mark("content-list-painted");
  if (!from || !to) throw new Error("the trace lacks the page's marks");
  const tasks = events.filter(
    (event) =>
      event.name === "ThreadControllerImpl::RunTask" && event.ph === "X" && event.pid === from.pid && event.tid === from.tid &&
      event.ts + event.dur >= from.ts && event.ts <= to.ts,
  );
  return Math.max(0, ...tasks.map((task) => task.dur / 1000));
}

const bench = await startBench({ dist, standIn: withShellDouble(extra), fail });
const { browser } = bench;

/**
 * In the page: releases the held `list_mods` with `rows` and resolves, once all of them are
 * painted and the long tasks are in, with the times in ms from the release to the first frame
 * with rows and to the frame with all, and the long tasks of that span.
 */
function releaseAndTime([rows, total]) {
  return new Promise((done, failed) => {
    const main = document.querySelector("main[data-view]");
    const longTasks = [];
    const observer = new PerformanceObserver((list) => longTasks.push(...list.getEntries()));
    observer.observe({ type: "longtask" });
    // After a frame is drawn: the change seen, then an animation frame, then a task.
    const afterPaint = (record) =>
      requestAnimationFrame(() => {
        const after = new MessageChannel();
        after.port1.onmessage = () => record(performance.now());
        after.port2.postMessage(null);
      });
    let firstRows = null;
    let allRows = null;
    const watch = new MutationObserver(() => {
      const drawn = main.querySelectorAll(".content-list > .content-item").length;
      if (drawn > 0 && firstRows === null) {
        firstRows = "seen";
        afterPaint((at) => (firstRows = at));
      }
      if (drawn === total && !main.querySelector(".content-more") && allRows === null) {
        allRows = "seen";
        watch.disconnect();
        afterPaint((at) => {
          allRows = at;
          performance.mark("content-list-painted");
          // Long-task entries arrive a little after their task; give them a few frames.
          setTimeout(() => {
            longTasks.push(...observer.takeRecords());
            observer.disconnect();
            const within = longTasks.filter((task) => task.startTime + task.duration >= start && task.startTime <= allRows);
            done({
              firstRows: firstRows - start,
              allRows: allRows - start,
              longTasks: within.map((task) => task.duration),
              drawn: main.querySelectorAll(".content-list > .content-item").length,
            });
          }, 200);
        });
      }
    });
    watch.observe(main, { childList: true, subtree: true });
    setTimeout(() => failed(new Error(`only ${main.querySelectorAll(".content-item").length} of ${total} rows after 60 s`)), 60_000);
    // Released from a task of the page's own, as the shell's reply arrives: the answer's handling
    // then runs in that task, where the long-task observer sees it.
    let start = null;
    setTimeout(() => {
      start = performance.now();
      performance.mark("content-list-answer");
      window.__shell.release("list_mods", { ok: true, value: rows });
    }, 0);
  });
}

/** One run in a fresh page (no list held from an earlier visit, the caches filled). */
async function timeOnce(count) {
  const { rows, cache } = fixture(count);
  const context = await newBenchContext(bench);
  try {
    await context.addInitScript((entries) => {
      if (location.pathname !== "/" || sessionStorage.getItem("bench-cache-filled")) return;
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
      sessionStorage.setItem("bench-cache-filled", "1");
    }, cache);
    const { page, problems } = await openPage(context, bench);
    await loaded(page);
    await page.evaluate(() => window.__shell.hold("list_mods"));
    await page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: "Content" }).first().click();
    await page.waitForSelector('main[data-view="mods"] .content-skeletons');
    await page.waitForFunction(() => window.__shell.held("list_mods").length === 1);
    // Let the view's opening settle so both cases start from a quiet page.
    await settle(page);
    await browser.startTracing(page, { categories: traceCategories });
    const timing = await page.evaluate(releaseAndTime, [rows, count]);
    const trace = JSON.parse((await browser.stopTracing()).toString("utf8"));
    timing.longestTask = longestTask(trace);
    const lookups = await page.evaluate(() => window.__shell.find("mod_info").length);
    // The icons are really drawn from the image cache (the first row's, which is on screen).
    await page.waitForFunction(() => document.querySelector(".content-list .content-row-icon img")?.naturalWidth > 0);
    if (problems.length > 0) throw new Error(`the page failed: ${problems.join("; ")}`);
    if (timing.drawn !== count) throw new Error(`${timing.drawn} of ${count} rows drawn`);
    if (lookups > 0) throw new Error(`${lookups} mod_info look-ups ran although every row was cached`);
    return timing;
  } finally {
    await context.close();
  }
}

await runBench("content_list", bench, async () => {
  // The observer must see a task that is long, else "none" would mean nothing.
  const probe = await browser.newPage();
  const seen = await probe.evaluate(
    () =>
      new Promise((done) => {
        new PerformanceObserver((list) => done(list.getEntries()[0].duration)).observe({ type: "longtask" });
        setTimeout(() => {
          const until = performance.now() + 80;
          while (performance.now() < until);
        }, 0);
        setTimeout(() => done(0), 5000);
      }),
  );
  await probe.close();
  if (!(seen >= 50)) throw new Error("the long-task observer did not report an 80 ms task");

  const results = Object.fromEntries(cases.map((count) => [count, []]));
  // A first, untimed round of each case; then the cases alternate, so drift hits both alike.
  for (const count of cases) await timeOnce(count);
  for (let run = 0; run < runs; run++) for (const count of cases) results[count].push(await timeOnce(count));

  const observed = (timing) => Math.max(0, ...timing.longTasks);
  const medianOf = (count, figure) => median(results[count].map(figure));
  console.log(`Content view, from the list_mods answer (${runs} runs per case, Chromium ${browser.version()} headless)`);
  console.log("  rows  first rows painted  all rows painted (frames)  longest task: median, max  long tasks seen");
  for (const count of cases) {
    const list = results[count];
    const seenLong = list.flatMap((timing) => timing.longTasks);
    console.log(
      `  ${String(count).padStart(4)}  ${ms(medianOf(count, (t) => t.firstRows)).padStart(18)}` +
        `  ${`${ms(medianOf(count, (t) => t.allRows))} (${Math.ceil(count / revealStep)})`.padStart(25)}` +
        `  ${`${ms(medianOf(count, (t) => t.longestTask))}, ${ms(Math.max(...list.map((t) => t.longestTask)))}`.padStart(26)}` +
        `  ${seenLong.length === 0 ? "none" : `${seenLong.length}, longest ${ms(Math.max(...seenLong))}`}`,
    );
  }
  const ratio = medianOf(800, (t) => t.firstRows) / medianOf(40, (t) => t.firstRows);
  const worst = Math.max(...cases.flatMap((count) => results[count].map((t) => Math.max(t.longestTask, observed(t)))));
  console.log(`  first rows, 800 against 40: ratio ${ratio.toFixed(2)} (target at most 1.5: ${ratio <= 1.5 ? "holds" : "missed"})`);
  console.log(`  longest task of any run: ${worst.toFixed(1)} ms (target under 50: ${worst < 50 ? "holds" : "missed"})`);
});
