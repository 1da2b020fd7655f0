// The skin screen's preset previews: the built page in Debian's Chromium (headless, driven by
// playwright-core), served on 127.0.0.1 under the shell's content-security policy, with a
// stand-in for the shell (inline below) whose Microsoft account holds a library of presets over
// the default skins' textures. Opens the skin screen from the sidebar and times, in a fresh
// page each run, from the press until every preset card shows its front picture: for 24
// presets over 4 distinct texture, model and cape combinations, and for 4 presets of those 4.
// Previews are rendered once per combination and reused, so the first should stay within 1.5
// times the second. The default-skins list is answered as missing, so only presets render.
// Builds nothing: run `npx vite build` in frontend/ first, or give another build's folder.
//
// Usage: node bench/frontend/skin_previews.mjs [DIST_DIR [RUNS]]
//   DIST_DIR defaults to $VEXORA_DIST_DIR, else frontend/dist; RUNS (per case) to 5.
import { benchArgs, median, newBenchContext, startBench, withShellRecords } from "./bench_kit.mjs";

const { dist, count: runs, fail } = benchArgs(import.meta.url, { name: "skin_previews", count: 5 });

// The stand-in: `?presets=N` sets the library's size; preset i uses combination i mod 4. The
// shell's asset addresses of preset files are mapped onto the page's own files, which a plain
// browser can load (the shell serves them under its own scheme).
const standIn = String.raw`(() => {
  const count = Number(new URLSearchParams(location.search).get("presets") ?? 4);
  const combos = [
    ["/skins/steve.png", "classic"],
    ["/skins/alex.png", "slim"],
    ["/skins/kai.png", "slim"],
    ["/skins/noor.png", "classic"],
  ];
  const skins = Array.from({ length: count }, (_, i) => ({
    id: "p" + i, name: "Preset " + i, file: combos[i % 4][0], model: combos[i % 4][1], cape_id: null,
  }));
  const settings = { theme: "vizad-dark", accent_color: null, locale: "en", pseudo_localize: false, high_contrast: false,
    reduce_motion: false, advanced_mode: false, show_featured: false, selected_instance: "survival", last_version: "0.9.2",
    auto_update: false, launch_behavior: "keep", default_max_memory_mb: 4096, default_min_memory_mb: 1024 };
  const answers = {
    "plugin:app|version": () => "0.9.2",
    get_instances: () => [{ id: "survival", name: "Survival", featured: false, minecraft_version: "1.21.4", loader: "fabric" }],
    get_settings: () => settings,
    save_settings: () => null,
    get_accounts: () => ({ accounts: [{ id: "ms", username: "Alex", kind: "microsoft" }], selected: "ms" }),
    account_status: () => "ok",
    get_running: () => [],
    featured_packs: () => [],
    seed_current_skin: () => ({ skins, selected: null }),
    skin_profile: () => ({ id: "ms", name: "Alex", skin_url: "/skins/alex.png", model: "slim", capes: [] }),
  };
  const src = Object.getOwnPropertyDescriptor(HTMLImageElement.prototype, "src");
  Object.defineProperty(HTMLImageElement.prototype, "src", {
    get() { return src.get.call(this); },
    set(value) {
      const local = /^asset:\/\/localhost\/(.*)$/.exec(String(value));
      src.set.call(this, local ? decodeURIComponent(local[1]) : value);
    },
  });
  const copy = (value) => (value === undefined ? null : JSON.parse(JSON.stringify(value)));
  window.webkit = { messageHandlers: { vexora: { postMessage(message) {
    const request = copy(message);
    setTimeout(() => {
      const handler = answers[request.cmd];
      if (handler) window.__vexora_reply(request.id, true, copy(window.__shellRecords.answer(request.cmd, handler(request.args ?? {}))));
      else window.__vexora_reply(request.id, false, "command " + request.cmd + " is not available in this build");
    }, 0);
  } } } };
})();`;

const bench = await startBench({
  dist,
  standIn: withShellRecords(standIn),
  fail,
  // Without the blueprints the screen shows the library's presets only.
  serverOptions: { missing: ["/skins/blueprints.json"] },
  args: ["--disable-background-networking", "--disable-component-update", "--no-first-run"],
  noChromium: "no chromium on PATH",
});

// A picture that never comes (a texture the page cannot load) ends the run instead of waiting.
const kLongestWait = 60_000;

/** Milliseconds from the press on the sidebar's skin entry until every preset shows its front. */
async function timeOnce(presets) {
  const context = await newBenchContext(bench);
  try {
    const page = await context.newPage();
    await page.goto(`${bench.origin}/?presets=${presets}`);
    await page.waitForSelector("main[data-view]");
    // The viewer library is fetched ahead of need; let that settle so both cases start alike.
    await page.waitForTimeout(3000);
    const entry = page.locator('.sidebar-entry:has-text("Skins")').first();
    const start = await page.evaluate(() => performance.now());
    await entry.click();
    const end = await page.waitForFunction(
      (wanted) => {
        const fronts = document.querySelectorAll('[data-testid="skin-preset"] .skin-preview img:first-child');
        return fronts.length === wanted && [...fronts].every((image) => image.complete) ? performance.now() : null;
      },
      presets,
      { polling: "raf", timeout: kLongestWait },
    ).catch(() => fail(`the ${presets} preset pictures did not all show within ${kLongestWait / 1000} s`));
    return (await end.jsonValue()) - start;
  } finally {
    await context.close();
  }
}

try {
  const many = [];
  const few = [];
  for (let run = 0; run < runs; run++) {
    many.push(await timeOnce(24));
    few.push(await timeOnce(4));
  }
  const ratio = median(many) / median(few);
  console.log(`skin previews until every front shows (${runs} runs per case, Chromium headless)`);
  console.log(`  24 presets over 4 combinations: median ${median(many).toFixed(0)} ms`);
  console.log(`   4 presets of those 4:          median ${median(few).toFixed(0)} ms`);
  console.log(`  ratio ${ratio.toFixed(2)} (target at most 1.5)`);
} finally {
  await bench.close();
}
