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
import { existsSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { loaded } from "../../frontend/tests/browser/harness.mjs";
import { findChromium, startPageServer } from "../../frontend/tests/browser/page_server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const frontend = resolve(here, "../../frontend");

if (process.argv.includes("-h") || process.argv.includes("--help")) {
  const head = readFileSync(fileURLToPath(import.meta.url), "utf8").split("\nimport ")[0];
  console.log(head.replace(/^\/\/ ?/gm, ""));
  process.exit(0);
}

const dist = resolve(process.argv[2] || process.env.VEXORA_DIST_DIR || join(frontend, "dist"));
const runs = Number(process.argv[3] ?? 7);
if (!Number.isInteger(runs) || runs < 1) fail(`RUNS must be a positive whole number, not ${process.argv[3]}`);
if (!existsSync(join(dist, "index.html"))) fail(`no build in ${dist}: run npx vite build first (in frontend/)`);

const { chromium } = createRequire(join(frontend, "package.json"))("playwright-core");
const cases = [40, 800];
const revealStep = 40;

function fail(message) {
  console.error(`content_list: ${message}`);
  process.exit(2);
}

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
  const local = (value) => {
    const match = /^asset:\/\/localhost\/(.*)$/.exec(String(value));
    return match ? decodeURIComponent(match[1]) : value;
  };
  const src = Object.getOwnPropertyDescriptor(HTMLImageElement.prototype, "src");
  Object.defineProperty(HTMLImageElement.prototype, "src", {
    get() { return src.get.call(this); },
    set(value) { src.set.call(this, local(value)); },
  });
  const setAttribute = Element.prototype.setAttribute;
  Element.prototype.setAttribute = function (name, value) {
    const mapped = this instanceof HTMLImageElement && String(name).toLowerCase() === "src" ? local(value) : value;
    return setAttribute.call(this, name, mapped);
  };
})();`;
const standIn = Buffer.concat([readFileSync(join(frontend, "tests/browser/shell_double.js")), Buffer.from(`\n${extra}\n`)]);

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

const median = (values) => {
  const list = [...values].sort((a, b) => a - b);
  const middle = Math.floor(list.length / 2);
  return list.length % 2 === 1 ? list[middle] : (list[middle - 1] + list[middle]) / 2;
};

const executablePath = findChromium();
if (!executablePath) fail("chromium is not on PATH (Debian's package 'chromium'; never a downloaded browser)");
const server = await startPageServer(dist, standIn);
const origin = server.origin;
const asRoot = typeof process.getuid === "function" && process.getuid() === 0;
const browser = await chromium.launch({
  executablePath,
  headless: true,
  // The sandbox cannot start as root; everyone else keeps it.
  chromiumSandbox: !asRoot,
  args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--no-first-run"],
});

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
  const context = await browser.newContext({ viewport: { width: 1200, height: 780 } });
  try {
    context.setDefaultTimeout(120_000);
    await context.route((url) => url.origin !== origin, (route) => route.abort());
    await context.addInitScript((entries) => {
      if (location.pathname !== "/" || sessionStorage.getItem("bench-cache-filled")) return;
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
      sessionStorage.setItem("bench-cache-filled", "1");
    }, cache);
    const page = await context.newPage();
    const problems = [];
    page.on("pageerror", (error) => problems.push(error.message));
    await page.goto(`${origin}/`);
    await loaded(page);
    await page.evaluate(() => window.__shell.hold("list_mods"));
    await page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: "Content" }).first().click();
    await page.waitForSelector('main[data-view="mods"] .content-skeletons');
    await page.waitForFunction(() => window.__shell.held("list_mods").length === 1);
    // Let the view's opening settle (fonts, the fade-in) so both cases start from a quiet page.
    await page.evaluate(async () => {
      await document.fonts.ready;
      await new Promise((settled) => setTimeout(settled, 500));
    });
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

try {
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

  const ms = (value) => `${value.toFixed(1).padStart(6)} ms`;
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
} catch (error) {
  console.error(`content_list: ${error.message}`);
  process.exitCode = 1;
} finally {
  await browser.close();
  await server.close();
}
