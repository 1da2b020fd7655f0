// The live log viewer's cost per poll: the built page in Debian's Chromium (headless, driven by
// playwright-core), served on 127.0.0.1 under the shell's content-security policy, with a
// stand-in for the shell (log_viewer_shell.js) whose `tail_log` grows by 200 game-log lines per
// poll. Opens the live viewer from the sidebar's running-game box as a user does and times
// polls while the viewer holds 100 lines (the log restarts with 100 lines between two timed
// polls) and while it holds its cap of 5,000 (each poll adds 200 and drops the oldest 200).
// A poll's time is the page thread's busy time, read from a trace of the browser, from the
// answer's hand-over to the end of the next painted frame. Prints the median and the 90th
// percentile of both, the medians of the rendering steps, and the ratio of the medians:
// appending should not redraw the held lines, so the second should stay within twice the first.
// Builds nothing: run `npx vite build` in frontend/ first, or give another build's folder.
//
// Usage: node bench/frontend/log_viewer.mjs [DIST_DIR [POLLS]]
//   DIST_DIR defaults to $VEXORA_DIST_DIR, else frontend/dist; POLLS (timed per case) to 20.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { benchArgs, here, median, newBenchContext, openPage, runBench, sorted, startBench, withShellRecords } from "./bench_kit.mjs";

const { dist, count: polls, fail } = benchArgs(import.meta.url, { name: "log_viewer", countName: "POLLS", count: 20 });
const standIn = withShellRecords(readFileSync(join(here, "log_viewer_shell.js")));
const viewerCap = 5000;

// Nearest rank.
const p90 = (values) => sorted(values)[Math.ceil(0.9 * values.length) - 1];

// What the trace records: every task of every thread, the stand-in's marks, and the rendering
// steps (with their usual names in the browser's performance panel).
const traceCategories = ["toplevel", "blink.user_timing", "devtools.timeline"];
const steps = {
  style: ["UpdateLayoutTree"],
  layout: ["Layout"],
  "pre-paint": ["PrePaint"],
  paint: ["Paint", "Layerize"],
};

/** Microseconds of [from, to] covered by the intervals (which may nest or overlap). */
function covered(intervals, from, to) {
  let total = 0;
  let reached = from;
  for (const [start, end] of intervals) {
    const a = Math.max(start, reached);
    const b = Math.min(end, to);
    if (b > a) total += b - a;
    reached = Math.max(reached, Math.min(end, to));
  }
  return total;
}

/**
 * Per sample: the main thread's busy time between its two marks (the union of the page
 * thread's tasks), and how much of it went to each rendering step; in ms.
 */
function mainThreadTimes(trace, samples) {
  const events = trace.traceEvents ?? trace;
  const marks = new Map(events.filter((e) => e.name?.startsWith("log-poll-")).map((e) => [e.name, e]));
  const first = marks.values().next().value;
  if (!first) throw new Error("the trace holds none of the stand-in's marks");
  const onPage = events
    .filter((e) => e.ph === "X" && e.pid === first.pid && e.tid === first.tid && typeof e.dur === "number")
    .sort((x, y) => x.ts - y.ts);
  const spans = (names) => onPage.filter((e) => names.includes(e.name)).map((e) => [e.ts, e.ts + e.dur]);
  const tasks = spans(["ThreadControllerImpl::RunTask"]);
  const stepSpans = Object.fromEntries(Object.entries(steps).map(([step, names]) => [step, spans(names)]));
  return samples.flatMap((sample) => {
    const from = marks.get(`log-poll-answer-${sample.id}`)?.ts;
    const to = marks.get(`log-poll-painted-${sample.id}`)?.ts;
    if (from === undefined || to === undefined) return [];
    const stepTimes = Object.fromEntries(
      Object.entries(stepSpans).map(([step, list]) => [step, covered(list, from, to) / 1000]),
    );
    return [{ ...sample, mainThread: covered(tasks, from, to) / 1000, stepTimes }];
  });
}

const bench = await startBench({ dist, standIn, fail });
const { browser } = bench;

await runBench("log_viewer", bench, async () => {
  const context = await newBenchContext(bench);
  const { page, problems } = await openPage(context, bench);

  const setMode = (mode, label = "") =>
    page.evaluate(([next, name]) => Object.assign(window.__bench, { mode: next, label: name }), [mode, label]);
  const samplesOf = (label) => page.evaluate((name) => window.__bench.samples.filter((s) => s.label === name), label);
  const waitSamples = (label, count) =>
    page.waitForFunction(
      ([name, n]) => window.__bench.samples.filter((s) => s.label === name).length >= n,
      [label, count],
      { polling: 100 },
    );
  const shownLines = () => page.locator('[data-testid="log-lines"] .log-line').count();

  // The running-game box's "Logs" button opens the live viewer, which reads the first 100 lines.
  await page.locator(".sidebar-running .btn-secondary").click();
  await page.waitForFunction(() => document.querySelectorAll('[data-testid="log-lines"] .log-line').length >= 100);

  /** Times `polls` polls of `mode` under a trace of their own. */
  async function timedPolls(mode, label) {
    await browser.startTracing(page, { categories: traceCategories });
    await setMode(mode, label);
    await waitSamples(label, polls);
    const trace = JSON.parse((await browser.stopTracing()).toString("utf8"));
    return mainThreadTimes(trace, (await samplesOf(label)).slice(0, polls));
  }

  // 100 lines held: a few untimed rounds first, so the page's code is warm.
  await setMode("small", "warm-small");
  await waitSamples("warm-small", 5);
  const small = await timedPolls("small", "small");
  await setMode("quiet");

  // Grow to the cap (the old lines start falling off), then time polls that append 200 and drop 200.
  await setMode("grow", "filling");
  await page.waitForFunction((cap) => window.__bench.held >= cap, viewerCap, { polling: 100 });
  await setMode("grow", "warm-full");
  await waitSamples("warm-full", 5);
  const full = await timedPolls("grow", "full");
  await setMode("quiet");
  const held = await shownLines();

  if (problems.length > 0) throw new Error(`the page failed: ${problems.join("; ")}`);
  if (small.length < polls || full.length < polls || held !== viewerCap) {
    throw new Error(`${small.length} and ${full.length} polls timed, ${held} lines shown at the end`);
  }
  if (small.some((sample) => sample.held !== 100) || full.some((sample) => sample.held !== viewerCap)) {
    throw new Error("a timed poll met another number of held lines than meant");
  }

  const medianOf = (samples, time) => median(samples.map(time));
  const ms = (value) => value.toFixed(1).padStart(5);
  const ratio = medianOf(full, (s) => s.mainThread) / medianOf(small, (s) => s.mainThread);
  const version = await browser.version();
  console.log(`live log viewer, one poll adding 200 lines (${polls} polls per case, Chromium ${version} headless)`);
  console.log("main-thread ms from the answer to the next painted frame:");
  for (const [name, samples] of [["100 lines held:  ", small], ["5,000 lines held:", full]]) {
    const times = samples.map((sample) => sample.mainThread);
    const stepTimes = Object.keys(steps).map((step) => `${step} ${medianOf(samples, (s) => s.stepTimes[step]).toFixed(1)}`);
    console.log(`  ${name}  median ${ms(median(times))}  p90 ${ms(p90(times))}  (medians of ${stepTimes.join(", ")})`);
  }
  console.log(`ratio of the medians: ${ratio.toFixed(2)} (target at most 2: ${ratio <= 2 ? "holds" : "missed"})`);
});
