// The log viewer benchmark's stand-in for the desktop shell, loaded before the bundle: one
// instance ("survival"), running, one offline account, and a game log that `tail_log` makes grow
// by 200 lines of mixed levels per call. It answers through the page's reply entry point as the
// shell does, and marks every answer that brings new lines: as it is handed to the page, and once
// the next frame after the change of the lines has been painted.
//
// The benchmark steers it through `window.__bench`:
//   mode     "quiet"  no new text (between phases);
//            "small"  the log alternately restarts with 100 lines (a `reset`, not timed) and grows
//                     by 200 (timed, 100 lines held), so every timed poll meets 100 held lines;
//            "grow"   the log grows by 200 lines per call (timed; held lines up to the viewer's cap)
//   label    stored with each sample
//   held     lines the viewer holds by now (every chunk ends with a line break)
//   samples  { id, label, held } per timed poll, `id` naming its marks (below)
//   opening  null, or { bytes, bounded }: the viewer opens on a log of that many bytes that is not
//            written to; with `bounded` its first read answers the lines the viewer asks for
//            (`lines`), as the back end does, else the whole log up to the back end's 8 MiB window
//            (the read of a viewer that does not ask for its bound). Set through `openOn(...)`;
//            `answered` is then the characters of that first answer.
(() => {
  const copy = (value) => (value === undefined ? null : JSON.parse(JSON.stringify(value)));
  const viewerCap = 5000;
  const bench = { mode: "quiet", label: "", held: 0, samples: [], opening: null };
  window.__bench = bench;

  const settings = {
    theme: "vizad-dark",
    accent_color: null,
    locale: "en",
    pseudo_localize: false,
    high_contrast: false,
    reduce_motion: false,
    advanced_mode: false,
    show_featured: false,
    selected_instance: "survival",
    last_version: "0.9.2",
    auto_update: false,
    launch_behavior: "keep",
    default_max_memory_mb: 4096,
    default_min_memory_mb: 1024,
  };
  const instances = [{ id: "survival", name: "Survival", featured: false, minecraft_version: "1.21.4", loader: "fabric" }];
  const accounts = { accounts: [{ id: "acc", username: "Steve", kind: "offline" }], selected: "acc" };

  // Deterministic, so every run reads the same log.
  let seed = 0x2f6b1d3;
  const random = () => {
    seed = (seed * 1103515245 + 12345) >>> 0;
    return seed / 0x100000000;
  };
  const pick = (list) => list[Math.floor(random() * list.length)];

  let clock = 14 * 3600;
  const stamp = () => {
    if (random() < 0.3) clock += 1;
    const pad = (value) => String(value).padStart(2, "0");
    return `[${pad(Math.floor(clock / 3600) % 24)}:${pad(Math.floor(clock / 60) % 60)}:${pad(clock % 60)}]`;
  };
  const threads = ["main", "Render thread", "Server thread", "Worker-Main-3", "Worker-Main-7", "IO-Worker-12", "Download-2"];
  const info = [
    () => `Loaded ${Math.floor(random() * 2000)} recipes`,
    () => `Loaded ${Math.floor(random() * 1500)} advancements`,
    () => `[emberfps] Loaded configuration file for EmberFPS: ${Math.floor(random() * 40)} options available, 0 override(s) found`,
    () => `Reloading ResourceManager: vanilla, fabric, emberfps, quartzlib, tidesaw, lanternlight, fabric-api`,
    () => `Created: ${pick(["1024x512x4", "512x256x4", "256x128x4"])} minecraft:textures/atlas/${pick(["blocks", "particles", "gui", "mob_effects"])}.png-atlas`,
    () => `Preparing spawn area: ${Math.floor(random() * 100)}%`,
    () => `[CHAT] <${pick(["Alex", "Steve", "Miner_Kat", "creeper42"])}> ${pick(["anyone at spawn?", "brb", "found diamonds!!", "gg", "who took my pickaxe"])}`,
    () => `Saving chunks for level 'ServerLevel[New World]'/minecraft:${pick(["overworld", "the_nether", "the_end"])}`,
    () => `Sound engine started`,
    () => `Connecting to 127.0.0.1, 25565`,
  ];
  const warn = [
    () => `Can't keep up! Is the server overloaded? Running ${1000 + Math.floor(random() * 4000)}ms or ${20 + Math.floor(random() * 80)} ticks behind`,
    () => `Missing sound for event: minecraft:item.${pick(["goat_horn.play", "bundle.insert", "brush.generic"])}`,
    () => `Mod 'wildmeadows' (version 2.4.1+1.21.4) recommends any version of mod 'biomeweaver', which is missing! You may want to install it for the full experience, or check the mod's page for a version that suits your game.`,
    () => `Received passengers for unknown entity`,
    () => `Shader ${pick(["rendertype_entity_translucent", "position_tex_color"])} could not find sampler named Sampler2 in its shader program.`,
  ];
  const debug = [
    () => `Reloading sound engine`,
    () => `Uploading chunk section [${Math.floor(random() * 64)}, ${Math.floor(random() * 16)}, ${Math.floor(random() * 64)}]`,
    () => `Mixin config emberfps.mixins.json applied to ${Math.floor(random() * 300)} targets`,
  ];

  function stackTrace() {
    const lines = [
      `${stamp()} [${pick(threads)}/ERROR]: Failed to load texture: minecraft:textures/entity/${pick(["warden", "sniffer", "armadillo"])}.png`,
      `java.io.FileNotFoundException: minecraft:textures/entity/missing.png`,
    ];
    const depth = 3 + Math.floor(random() * 4);
    for (let at = 0; at < depth; at += 1) {
      lines.push(`\tat net.minecraft.class_${1000 + Math.floor(random() * 9000)}.method_${Math.floor(random() * 50000)}(class_${Math.floor(random() * 9000)}.java:${Math.floor(random() * 400)}) ~[client-intermediary.jar:?]`);
    }
    if (random() < 0.5) {
      lines.push("Caused by: java.lang.NullPointerException: Cannot invoke \"java.io.InputStream.read()\" because \"stream\" is null");
      lines.push(`\t... ${Math.floor(random() * 20) + 1} more`);
    }
    return lines;
  }

  function logLines(count) {
    const lines = [];
    while (lines.length < count) {
      const roll = random();
      if (roll < 0.04) lines.push(...stackTrace());
      else if (roll < 0.05) lines.push("");
      else if (roll < 0.17) lines.push(`${stamp()} [${pick(threads)}/WARN]: ${pick(warn)()}`);
      else if (roll < 0.25) lines.push(`${stamp()} [${pick(threads)}/${pick(["DEBUG", "TRACE"])}]: ${pick(debug)()}`);
      else lines.push(`${stamp()} [${pick(threads)}/INFO]: ${pick(info)()}`);
    }
    return lines.slice(0, count).join("\n") + "\n";
  }

  // The log as the back end holds it: chunks, since `read_log` (Copy) is rare.
  let chunks = [];
  let length = 0;
  const restart = (count) => {
    chunks = [logLines(count)];
    length = chunks[0].length;
    bench.held = count;
  };

  // A log of at least `bytes` bytes (UTF-16 units; the generated lines are ASCII), made once per size.
  const openLogs = new Map();
  bench.openOn = (bytes, bounded) => {
    if (!openLogs.has(bytes)) {
      let text = "";
      while (text.length < bytes) text += logLines(2000);
      openLogs.set(bytes, text);
    }
    bench.opening = { bytes, bounded };
  };
  const window8 = 8 << 20;

  /** The first read of a log that is not written to: the last `lines` lines, or the window. */
  function opened(lines) {
    const text = openLogs.get(bench.opening.bytes);
    let start = Math.max(0, text.length - window8);
    if (start > 0) start = text.indexOf("\n", start - 1) + 1;
    if (bench.opening.bounded && typeof lines === "number") {
      let at = text.length - 1;
      for (let breaks = 0; at >= start; at -= 1) if (text[at] === "\n" && ++breaks > lines) break;
      start = Math.max(start, at + 1);
    }
    bench.answered = text.length - start;
    return { answer: { offset: text.length, content: text.slice(start), reset: false }, timed: false };
  }

  /** The next `tail_log` answer and whether it is timed. */
  function tail(offset, lines) {
    if (bench.opening) return offset === 0 ? opened(lines) : { answer: { offset, content: "", reset: false }, timed: false };
    if (offset === 0 || offset > length) {
      // The viewer opened: the game has written 100 lines so far.
      restart(100);
      return { answer: { offset: length, content: chunks[0], reset: offset > 0 }, timed: false };
    }
    if (bench.mode === "small" && bench.held > 100) {
      restart(100);
      return { answer: { offset: length, content: chunks[0], reset: true }, timed: false };
    }
    if (bench.mode === "quiet") return { answer: { offset: length, content: "", reset: false }, timed: false };
    const before = length;
    const content = logLines(200);
    chunks.push(content);
    length += content.length;
    const held = bench.held;
    bench.held = Math.min(viewerCap, held + 200);
    // The viewer reads on from the end of the last answer; anything else gets the text from there.
    const text = offset === before ? content : chunks.join("").slice(offset);
    return { answer: { offset: length, content: text, reset: false }, timed: true, held };
  }

  const answers = {
    "plugin:app|version": () => "0.9.2",
    get_instances: () => instances,
    get_instance: ({ id }) => {
      const found = instances.find((entry) => entry.id === id);
      if (!found) throw `instance ${id} not found`;
      return found;
    },
    get_settings: () => settings,
    save_settings: () => null,
    set_active_instance: () => null,
    get_running: () => ["survival"],
    featured_packs: () => [],
    modpack_status: () => ({ installed_version: null }),
    schematics_status: () => ({ enabled: false }),
    cache_images: () => null,
    get_accounts: () => accounts,
    account_status: () => "offline",
    cli_ready: () => ({ open: null, command: null }),
    set_menu_commands: () => null,
    read_log: () => chunks.join(""),
    open_dir: () => null,
    "plugin:window|is_maximized": () => false,
  };

  // One timed answer is bracketed by two marks, which the benchmark finds in the browser's trace:
  // `log-poll-answer-N` as it is handed over and `log-poll-painted-N` in the first task after the
  // frame that drew the changed lines (the change seen, then an animation frame, then a task).
  let sequence = 0;
  function timed(deliver, held) {
    const lines = document.querySelector('[data-testid="log-lines"]');
    if (!lines) return deliver();
    const label = bench.label;
    const id = ++sequence;
    const observer = new MutationObserver(() => {
      observer.disconnect();
      requestAnimationFrame(() => {
        const after = new MessageChannel();
        after.port1.onmessage = () => {
          performance.mark(`log-poll-painted-${id}`);
          bench.samples.push({ id, label, held });
          // The trace has them; the page's own timeline stays as it was.
          performance.clearMarks(`log-poll-answer-${id}`);
          performance.clearMarks(`log-poll-painted-${id}`);
        };
        after.port2.postMessage(null);
      });
    });
    observer.observe(lines, { childList: true, subtree: true, characterData: true });
    performance.mark(`log-poll-answer-${id}`);
    deliver();
  }

  function answer(request) {
    let ok = true;
    let value;
    let timing = null;
    try {
      if (request.cmd === "tail_log") {
        const next = tail(Number(request.args?.offset) || 0, request.args?.lines);
        value = next.answer;
        if (next.timed) timing = next.held;
      } else {
        const handler = answers[request.cmd];
        // What the real back end answers for a command this build lacks.
        if (!handler) throw `command ${request.cmd} is not available in this build`;
        value = handler(request.args ?? {});
      }
    } catch (failure) {
      ok = false;
      value = String(failure);
    }
    // The shell writes the answer into a script as JSON: the page gets a decoded copy.
    // Each answer is its whole record, as the back end writes it (shell_records.mjs, loaded first).
    const whole = window.__shellRecords?.answer ?? ((_cmd, answer) => answer);
    const payload = ok ? copy(whole(request.cmd, value)) : value;
    const deliver = () => window.__vexora_reply(request.id, ok, payload);
    if (timing === null) deliver();
    else timed(deliver, timing);
  }

  window.webkit = {
    messageHandlers: {
      vexora: {
        postMessage(message) {
          const request = copy(message);
          setTimeout(() => answer(request), 0);
        },
      },
    },
  };
})();
