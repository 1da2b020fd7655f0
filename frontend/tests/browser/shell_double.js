// Stands in for the desktop shell inside a plain browser: a small in-memory back end loaded
// before the bundle. It defines the script message handler, answers each call from its state
// through the page's reply entry point, and delivers events through the page's event entry
// point, as the shell does (each value handed over as decoded JSON, never as the sender's object).
//
// `?scenario=` names the start state; names joined by "+" apply in order ("running+advanced").
// Tests reach the double through `window.__shell`:
//   state                       the live state (settings, instances, accounts, logs, ...)
//   emit(name, payload)         delivers an event; resolves once the page has received it
//   hold(cmd) / release(cmd, outcome?)
//                               from now on keeps the answers to cmd back until each is released
//                               (oldest first); an outcome {ok, value} replaces the double's own
//   held(cmd)                   the held requests of cmd
//   appendLog(instanceId, text) the instance's log grows (what tail_log reads on from)
//   find(cmd, args?)            the recorded requests of cmd whose arguments include `args`
// Every request is recorded in `window.__shellRequests`, in the order the page sent them.
(() => {
  const copy = (value) => (value === undefined ? null : JSON.parse(JSON.stringify(value)));

  const changelog = [
    "## What's new",
    "",
    "- **Command palette**: press `Ctrl K` anywhere",
    "- Eleven themes and accent colours",
    "",
    "```js",
    'const greeting = "hello";',
    "```",
    "",
    "Read the [release notes](https://example.org/releases/0.9.2).",
    "",
    '<img src="https://example.org/never-loaded.png" alt="banner" onerror="window.__markdownScript = true">',
    "<script>window.__markdownScript = true</script>",
  ].join("\n");

  function startState() {
    return {
      version: "0.9.2",
      instances: [
        { id: "own", name: "Own", featured: false, icon: "builtin:cog", minecraft_version: "1.21.4", loader: "fabric" },
        // Records spell NeoForge "neo_forge"; the call arguments spell it "neoforge".
        { id: "featured-pack", name: "Featured", featured: true, minecraft_version: "1.21.1", loader: "neo_forge" },
      ],
      settings: {
        theme: "vizad-dark",
        accent_color: null,
        locale: "en",
        pseudo_localize: false,
        high_contrast: false,
        reduce_motion: false,
        advanced_mode: false,
        show_featured: true,
        selected_instance: "own",
        last_version: "0.9.2",
        auto_update: false,
        launch_behavior: "keep",
        default_max_memory_mb: 4096,
        default_min_memory_mb: 1024,
      },
      accounts: { accounts: [{ id: "acc", username: "Steve", kind: "offline" }], selected: "acc" },
      // Microsoft account id to its `account_status` answer; others answer "ok".
      statuses: {},
      running: [],
      logs: {},
      update: { available: false, version: "0.9.2", current_version: "0.9.2", notes: "" },
      changelog,
      cliReady: { open: null, command: null },
      maximized: false,
      // Command name to the failure text it answers with.
      failing: {},
      // Microsoft account id to its skin profile and its preset library.
      skinProfiles: {},
      skinLibraries: {},
    };
  }

  const scenarios = {
    normal() {},
    "failing-load"(state) {
      state.failing.get_accounts = "accounts.json: permission denied (os error 13)";
    },
    // The selected instance always plays with Alex, while Steve is the store's choice.
    override(state) {
      state.accounts = {
        accounts: [
          { id: "acc", username: "Steve", kind: "offline" },
          { id: "acc-alex", username: "Alex", kind: "offline" },
        ],
        selected: "acc",
      };
      state.instances[0].account_override = "acc-alex";
    },
    running(state) {
      state.running = ["own"];
      state.logs.own = "[12:00:00] [main/INFO]: Loading Minecraft 1.21.4 with Fabric Loader\n";
    },
    advanced(state) {
      state.settings.advanced_mode = true;
    },
    update(state) {
      state.update = { available: true, version: "0.9.3", current_version: "0.9.2", notes: "" };
    },
    // The launcher was just updated from 0.9.1.
    updated(state) {
      state.settings.last_version = "0.9.1";
    },
    grey(state) {
      state.settings.theme = "vizad-grey";
    },
    light(state) {
      state.settings.theme = "vizad-light";
    },
    "high-contrast"(state) {
      state.settings.high_contrast = true;
    },
    pseudo(state) {
      state.settings.pseudo_localize = true;
    },
    arabic(state) {
      state.settings.locale = "ar";
    },
    // A first start: no account and no finished onboarding, so the wizard opens.
    "first-start"(state) {
      state.accounts = { accounts: [], selected: null };
    },
    // A Microsoft account wearing a default skin, with an empty preset library.
    skins(state) {
      state.accounts = { accounts: [{ id: "ms", username: "Alex", kind: "microsoft" }], selected: "ms" };
      state.skinProfiles.ms = { id: "ms", name: "Alex", skin_url: "/skins/defaults/alex.png", model: "slim", capes: [] };
      state.skinLibraries.ms = { skins: [], selected: null };
    },
  };

  const state = startState();
  const requested = new URLSearchParams(location.search).get("scenario") ?? "normal";
  for (const name of requested.split("+")) {
    if (!scenarios[name]) throw new Error(`shell double: no scenario "${name}"`);
    scenarios[name](state);
  }

  const requests = [];
  window.__shellRequests = requests;

  // Events reach the page from outside its own call stack, as the shell's evaluated scripts do.
  function emit(name, payload) {
    return new Promise((delivered) =>
      setTimeout(() => {
        window.__vexora_event?.(name, copy(payload));
        delivered();
      }, 0),
    );
  }

  const instance = (id) => {
    const found = state.instances.find((entry) => entry.id === id);
    if (!found) throw `instance ${id} not found`;
    return found;
  };

  const account = (id) => {
    const found = state.accounts.accounts.find((entry) => entry.id === id);
    if (!found) throw "account not found";
    return found;
  };

  let offlineCount = 0;
  let skinCount = 0;
  const skinLibrary = (id) => {
    if (account(id).kind !== "microsoft") throw "Skins require a Microsoft account";
    return (state.skinLibraries[id] ??= { skins: [], selected: null });
  };

  const answers = {
    "plugin:app|version": () => state.version,
    get_instances: () => state.instances,
    get_instance: ({ id }) => instance(id),
    update_instance: ({ instance: record }) => {
      const at = state.instances.findIndex((entry) => entry.id === record?.id);
      if (at < 0) throw `instance ${record?.id} not found`;
      state.instances[at] = record;
      return null;
    },
    get_settings: () => state.settings,
    save_settings: ({ settings }) => {
      if (!settings || typeof settings !== "object") throw "invalid args `settings`";
      state.settings = settings;
      return null;
    },
    // The back end records the selection in the settings file.
    set_active_instance: ({ instanceId }) => {
      instance(instanceId);
      state.settings.selected_instance = instanceId;
      return null;
    },
    get_running: () => state.running,
    featured_packs: () => [],
    modpack_status: () => ({ installed_version: "1.0.0" }),
    schematics_status: () => ({ enabled: false }),
    cache_images: () => null,
    // The instance settings' look-ups: an instance with no worlds, servers, runtimes or saved exports.
    list_worlds: () => [],
    list_servers: () => [],
    java_info: () => ({ runtimes: [] }),
    list_export_configs: () => [],

    get_accounts: () => state.accounts,
    select_account: ({ id }) => {
      account(id);
      state.accounts.selected = id;
      return state.accounts;
    },
    remove_account: ({ id }) => {
      account(id);
      const left = state.accounts.accounts.filter((entry) => entry.id !== id);
      const selected = state.accounts.selected === id ? (left[0]?.id ?? null) : state.accounts.selected;
      state.accounts = { accounts: left, selected };
      return state.accounts;
    },
    // The game versions, newest first, a snapshot above the newest release.
    minecraft_versions: ({ includeSnapshots }) =>
      [
        { id: "25w02a", kind: "snapshot" },
        { id: "1.21.4", kind: "release" },
        { id: "1.21.1", kind: "release" },
      ].filter((entry) => includeSnapshots || entry.kind === "release"),
    supported_loaders: () => ["vanilla", "fabric", "quilt", "forge", "neoforge"],
    loader_versions: () => [{ version: "0.16.9", stable: true }],
    create_custom_instance: ({ name, minecraftVersion, loader }) => {
      const record = { id: `custom-${state.instances.length}`, name: name || minecraftVersion, featured: false, minecraft_version: minecraftVersion, loader: loader === "neoforge" ? "neo_forge" : loader };
      state.instances.push(record);
      return record;
    },
    scan_importable: () => [],
    // Added (or replaced, for the same name) and selected.
    add_offline_account: ({ username }) => {
      if (typeof username !== "string" || username.trim() === "") throw "username must not be empty";
      const existing = state.accounts.accounts.find((entry) => entry.kind === "offline" && entry.username === username);
      const id = existing?.id ?? `offline-${++offlineCount}`;
      if (!existing) state.accounts.accounts.push({ id, username, kind: "offline" });
      state.accounts.selected = id;
      return state.accounts;
    },
    account_status: ({ id }) => {
      const found = account(id);
      return found.kind === "microsoft" ? (state.statuses[id] ?? "ok") : "offline";
    },
    skin_profile: ({ accountId }) => {
      if (account(accountId).kind !== "microsoft") throw "Skins require a Microsoft account";
      return (
        state.skinProfiles[accountId] ?? { id: accountId, name: account(accountId).username, skin_url: null, model: "classic", capes: [] }
      );
    },
    seed_current_skin: ({ accountId }) => skinLibrary(accountId),
    create_preset: ({ accountId, name, model, capeId, data, url }) => {
      if (data === null && url === null) throw "No texture provided";
      const id = `skin-${++skinCount}`;
      const preset = { id, name: name.trim() || "Skin", file: `/skins/${id}.png`, model: model === "slim" ? "slim" : "classic", cape_id: capeId };
      skinLibrary(accountId).skins.push(preset);
      return preset;
    },
    update_preset: ({ accountId, skinId, name, model, capeId }) => {
      const preset = skinLibrary(accountId).skins.find((entry) => entry.id === skinId);
      if (!preset) throw "skin not found";
      Object.assign(preset, { name, model, cape_id: capeId });
      return preset;
    },
    apply_saved_skin: ({ accountId, skinId }) => {
      skinLibrary(accountId).selected = skinId;
      return null;
    },
    delete_skin: ({ accountId, skinId }) => {
      const library = skinLibrary(accountId);
      if (library.selected === skinId) throw "Can't delete the selected skin — apply another first";
      library.skins = library.skins.filter((entry) => entry.id !== skinId);
      return null;
    },
    duplicate_skin: ({ accountId, skinId, name }) => {
      const library = skinLibrary(accountId);
      const original = library.skins.find((entry) => entry.id === skinId);
      const copy = { ...original, id: `skin-${++skinCount}`, name };
      library.skins.push(copy);
      return copy;
    },
    export_skin: ({ name }) => `/home/user/Downloads/${name}.png`,
    start_microsoft_login: () => null,
    clear_ms_login_cookies: () => null,

    launch: ({ instanceId }) => {
      instance(instanceId);
      return null;
    },
    stop: () => null,
    cancel_op: () => null,
    open_dir: () => null,
    tail_log: ({ instanceId, offset }) => {
      const text = state.logs[instanceId] ?? "";
      // An offset beyond the end means the log was replaced: read it again from the start.
      const reset = offset > text.length;
      const from = reset ? 0 : offset;
      return { offset: text.length, content: text.slice(from), reset };
    },
    read_log: ({ instanceId }) => {
      if (state.logs[instanceId] === undefined) throw "no log for this instance";
      return state.logs[instanceId];
    },

    check_for_update: () => state.update,
    update_block_reason: () => null,
    // The launcher settings page: its defaults, the cache and the tool's status.
    default_settings: () => startState().settings,
    cache_size: () => 4194304,
    clear_cache: () => 0,
    cli_status: () => ({ installed: false, path: null }),
    install_cli: () => "/home/user/.local/bin/vexora - make sure ~/.local/bin is on your PATH",
    uninstall_cli: () => null,
    forge_token_present: () => false,
    forge_remembered: () => false,
    install_update: () => {
      if (!state.update.available) throw "No update available";
      return null;
    },
    restart_app: () => null,
    release_changelog: () => {
      if (state.changelog === null) throw "release has no changelog";
      return state.changelog;
    },

    // Each pending value of the first start is handed over once.
    cli_ready: () => {
      const first = state.cliReady;
      state.cliReady = { open: null, command: null };
      return first;
    },
    set_menu_commands: ({ items }) => {
      if (!Array.isArray(items)) throw "invalid args `items`";
      return null;
    },

    "plugin:opener|open_url": () => null,
    "plugin:window|minimize": () => null,
    "plugin:window|unminimize": () => null,
    "plugin:window|set_focus": () => null,
    "plugin:window|close": () => null,
    "plugin:window|is_maximized": () => state.maximized,
    // The window changes size, which the page hears as its own resize event.
    "plugin:window|toggle_maximize": () => {
      state.maximized = !state.maximized;
      setTimeout(() => window.dispatchEvent(new Event("resize")), 0);
      return null;
    },
  };

  function answer(request, outcome) {
    let ok = true;
    let value;
    try {
      if (outcome) {
        ok = outcome.ok !== false;
        value = outcome.value ?? null;
      } else {
        if (state.failing[request.cmd] !== undefined) throw state.failing[request.cmd];
        const handler = answers[request.cmd];
        if (!handler) throw `command ${request.cmd} is not available`;
        value = handler(request.args ?? {});
      }
    } catch (failure) {
      ok = false;
      value = String(failure);
    }
    window.__vexora_reply(request.id, ok, ok ? copy(value) : value);
  }

  const holding = new Map();

  /** Whether `args` holds every field of `wanted` with an equal value (deeply). */
  function includes(args, wanted) {
    if (wanted === undefined) return true;
    if (wanted === null || typeof wanted !== "object") return args === wanted;
    if (args === null || typeof args !== "object") return false;
    return Object.keys(wanted).every((key) => includes(args[key], wanted[key]));
  }

  window.__shell = {
    state,
    emit,
    hold(cmd) {
      if (!holding.has(cmd)) holding.set(cmd, []);
    },
    held(cmd) {
      return (holding.get(cmd) ?? []).map((request) => copy(request));
    },
    release(cmd, outcome) {
      const queue = holding.get(cmd);
      const request = queue?.shift();
      if (!request) throw new Error(`shell double: no held ${cmd}`);
      answer(request, outcome);
    },
    appendLog(instanceId, text) {
      state.logs[instanceId] = (state.logs[instanceId] ?? "") + text;
    },
    find(cmd, args) {
      return requests.filter((request) => request.cmd === cmd && includes(request.args, args));
    },
  };

  window.webkit = {
    messageHandlers: {
      vexora: {
        postMessage(message) {
          // The real handler receives a copy, never the page's own object.
          const request = copy(message);
          requests.push(request);
          const queue = holding.get(request.cmd);
          if (queue) {
            queue.push(request);
            return;
          }
          setTimeout(() => answer(request), 0);
        },
      },
    },
  };
})();
