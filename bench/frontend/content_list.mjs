// The Content view's first rows, its drawing and its longest task: the built page in Debian's
// Chromium (headless, driven by playwright-core), served on 127.0.0.1 under the shell's
// content-security policy, with the browser tests' shell double and a few answers of this file's
// own on top. In a fresh page per run, opens the Content view from the sidebar while the double
// holds `list_mods`, then releases it, from a task of the page, with N rows of the selected
// instance: Modrinth and CurseForge projects whose titles, descriptions and icons are all in the
// `mi:` cache (so no `mod_info` look-up runs) and whose icons are in the image cache
// (`cached_image` answers a file of the page).
// Times, with the page's own clock, from the release to the first painted frame that shows rows
// and to the frame after the last row was added (the list drawn: no row added for half a
// second). The longest task of the page's thread in that span comes from a trace of the browser
// (every task, also those under 50 ms); a `longtask` observer in the page reports those of 50 ms
// or more as well. Then the elements in the main area, at the top and after jumps to the middle
// and to the bottom, and the frames per second while the list scrolls down by 80 px a frame for
// two seconds. Prints medians of RUNS runs for 40, 800 and 2,000 rows.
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
const cases = [40, 800, 2000];
/** How long no row is added before the list counts as drawn. */
const quietMs = 500;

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
 * In the page: releases the held `list_mods` with `rows` and resolves, once the list has stopped
 * growing and the long tasks are in, with the times in ms from the release to the first frame
 * with rows and to the frame after the last row was added, the long tasks of that span and the
 * rows then drawn.
 */
function releaseAndTime([rows, quietMs]) {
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
    const drawnRows = () => main.querySelectorAll(".content-list > .content-item").length;
    let firstRows = null;
    let lastRows = null;
    let seen = 0;
    let quiet = null;
    const finish = () => {
      watch.disconnect();
      performance.mark("content-list-painted");
      // Long-task entries arrive a little after their task; give them a few frames.
      setTimeout(() => {
        longTasks.push(...observer.takeRecords());
        observer.disconnect();
        const within = longTasks.filter((task) => task.startTime + task.duration >= start && task.startTime <= lastRows);
        done({ firstRows: firstRows - start, allRows: lastRows - start, longTasks: within.map((task) => task.duration), drawn: drawnRows() });
      }, 200);
    };
    const watch = new MutationObserver(() => {
      const drawn = drawnRows();
      if (drawn === seen) return;
      seen = drawn;
      if (drawn > 0 && firstRows === null) {
        firstRows = "seen";
        afterPaint((at) => (firstRows = at));
      }
      clearTimeout(quiet);
      afterPaint((at) => {
        lastRows = at;
        clearTimeout(quiet);
        quiet = setTimeout(finish, quietMs);
      });
    });
    watch.observe(main, { childList: true, subtree: true });
    setTimeout(() => failed(new Error(`the list still grows after 60 s (${drawnRows()} rows)`)), 60_000);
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

/** In the page: the main area scrolled to `share` of its height, then the elements in it. */
function elementsAfterJump(share) {
  return new Promise((settled) => {
    const main = document.querySelector("main");
    main.scrollTop = share * (main.scrollHeight - main.clientHeight);
    requestAnimationFrame(() => requestAnimationFrame(() => settled(main.querySelectorAll("*").length)));
  });
}

/** In the page: from the top, 80 px down each frame for two seconds; the frames drawn per second. */
function scrollRate() {
  return new Promise((settled) => {
    const main = document.querySelector("main");
    main.scrollTop = 0;
    let frames = 0;
    let start = null;
    const step = (now) => {
      if (start === null) start = now;
      else frames++;
      if (now - start >= 2000) return settled((frames * 1000) / (now - start));
      main.scrollTop += 80;
      requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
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
    const timing = await page.evaluate(releaseAndTime, [rows, quietMs]);
    const trace = JSON.parse((await browser.stopTracing()).toString("utf8"));
    timing.longestTask = longestTask(trace);
    const lookups = await page.evaluate(() => window.__shell.find("mod_info").length);
    // The icons are really drawn from the image cache (the first row's, which is on screen).
    await page.waitForFunction(() => document.querySelector(".content-list .content-row-icon img")?.naturalWidth > 0);
    timing.elements = { top: await page.evaluate(() => document.querySelector("main").querySelectorAll("*").length) };
    timing.elements.middle = await page.evaluate(elementsAfterJump, 0.5);
    timing.elements.bottom = await page.evaluate(elementsAfterJump, 1);
    const last = await page.evaluate(() => document.querySelector(".content-list > .content-item:last-of-type .content-row-title")?.textContent);
    timing.fps = await page.evaluate(scrollRate);
    if (problems.length > 0) throw new Error(`the page failed: ${problems.join("; ")}`);
    if (lookups > 0) throw new Error(`${lookups} mod_info look-ups ran although every row was cached`);
    const lastTitle = [...rows].sort((a, b) => a.name.localeCompare(b.name)).at(-1).name;
    if (last?.toLowerCase() !== lastTitle) throw new Error(`the bottom of the list shows ${last}, not ${lastTitle}`);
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
  console.log("  rows  first rows painted  list drawn  rows drawn  elements top, middle, bottom  scrolling  longest task: median, max  long tasks seen");
  for (const count of cases) {
    const list = results[count];
    const seenLong = list.flatMap((timing) => timing.longTasks);
    const elements = ["top", "middle", "bottom"].map((where) => medianOf(count, (t) => t.elements[where])).join(", ");
    console.log(
      `  ${String(count).padStart(4)}  ${ms(medianOf(count, (t) => t.firstRows)).padStart(18)}` +
        `  ${ms(medianOf(count, (t) => t.allRows)).padStart(10)}  ${String(medianOf(count, (t) => t.drawn)).padStart(10)}` +
        `  ${elements.padStart(29)}  ${`${medianOf(count, (t) => t.fps).toFixed(0)} fps`.padStart(9)}` +
        `  ${`${ms(medianOf(count, (t) => t.longestTask))}, ${ms(Math.max(...list.map((t) => t.longestTask)))}`.padStart(26)}` +
        `  ${seenLong.length === 0 ? "none" : `${seenLong.length}, longest ${ms(Math.max(...seenLong))}`}`,
    );
  }
  const ratio = medianOf(800, (t) => t.firstRows) / medianOf(40, (t) => t.firstRows);
  const worst = Math.max(...cases.flatMap((count) => results[count].map((t) => Math.max(t.longestTask, observed(t)))));
  console.log(`  first rows, 800 against 40: ratio ${ratio.toFixed(2)} (target at most 1.5: ${ratio <= 1.5 ? "holds" : "missed"})`);
  console.log(`  longest task of any run: ${worst.toFixed(1)} ms (target under 50: ${worst < 50 ? "holds" : "missed"})`);
});
