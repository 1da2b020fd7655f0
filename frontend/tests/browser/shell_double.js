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
// The content and modpack commands answer from `state.content` (instance id to its rows),
// `state.projects` (search hits, details and versions of the mod platforms), `state.packs`
// (modpack hits, versions, preflights and flavor groups), `state.exportConfigs` and
// `state.downloads` (folder to the files a manual download put there). Native pickers answer
// the paths queued in `state.picked`, oldest first, and null once it is empty (a cancel).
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
      content: {},
      projects: { hits: [], details: {}, versions: {}, modInfo: {} },
      packs: { hits: [], versions: {}, preflights: {}, flavors: {} },
      exportConfigs: {},
      downloads: {},
      validFiles: [],
      picked: [],
      // Every `write_export_file`, in order.
      written: [],
    };
  }

  const row = (fields) => ({
    title: null,
    description: null,
    icon_url: null,
    version: null,
    version_id: null,
    project_id: null,
    source: "local",
    category: "mods",
    enabled: true,
    managed: false,
    ...fields,
    name: fields.name ?? fields.filename,
  });

  const modsOf = (folder, files) => files.map((fields) => row({ ...fields, path: `/data/instances/${folder}/${fields.category ?? "mods"}/${fields.filename}` }));

  const version = (version_id, version_number, game_versions, loaders) => ({ version_id, version_number, game_versions, loaders });

  // A Fabric instance with a second, hand-added Sodium (a duplicate), a row without a title that
  // the lookup names, a resource pack and a shader pack; and what the platforms offer for it.
  function contentScenario(state) {
    state.content.own = modsOf("own", [
      { filename: "sodium-fabric-0.6.0.jar", title: "Sodium", description: "Modern rendering engine", version: "0.6.0", version_id: "sod-060", project_id: "AANobbMI", source: "modrinth" },
      { filename: "sodium-fabric-0.5.11.jar", name: "Sodium 0.5 (manual)", version: "0.5.11" },
      { filename: "lithium-fabric-0.14.3.jar", name: "lithium", version: "0.14.3", version_id: "lit-0143", project_id: "gvQqBUqZ", source: "modrinth" },
      { filename: "jei-1.21.4-fabric-19.21.0.jar", title: "Just Enough Items", description: "Item and recipe viewing", version: "19.21.0", version_id: "6075247", project_id: "238222", source: "curseforge" },
      { filename: "Faithful-32x-1.21.4.zip", name: "Faithful 32x", category: "resourcepacks" },
      { filename: "ComplementaryReimagined_r5.3.zip", title: "Complementary Shaders - Reimagined", version: "r5.3", version_id: "cr-53", project_id: "HVnmMxH1", source: "modrinth", category: "shaderpacks" },
    ]);
    const mod = (project_id, title, fields) => ({ project_id, slug: title.toLowerCase().replace(/ /g, "-"), title, project_type: "mod", source: "modrinth", author: "CaffeineMC", downloads: 1234567, icon_url: null, date_modified: "2025-01-02T10:00:00Z", versions: ["1.21.4"], ...fields });
    state.projects.hits = [
      mod("AANobbMI", "Sodium", { description: "The fastest rendering engine", categories: ["optimization"], downloads: 68000000 }),
      mod("YL57xq9U", "Iris Shaders", { description: "Shader loader for Sodium", categories: ["decoration", "optimization"], author: "coderbot", downloads: 41000000 }),
      mod("gvQqBUqZ", "Lithium", { description: "General-purpose optimization", categories: ["optimization"] }),
      mod("NNAgCjsB", "Entity Culling", { description: "Skips hidden entities", categories: ["utility"], author: "tr7zw", downloads: 999 }),
      mod("238222", "Just Enough Items", { description: "Item and recipe viewing", categories: ["utility"], author: "mezz", source: "curseforge" }),
    ];
    state.projects.details.YL57xq9U = {
      title: "Iris Shaders",
      description: "Shader loader for Sodium",
      body: "## Iris\n\nA **modern** shader pack loader.\n\n- Compatible with OptiFine packs\n- Works beside Sodium",
      url: "https://modrinth.example/mod/iris",
      downloads: 41000000,
      author: "coderbot",
      icon_url: null,
    };
    state.projects.details.AANobbMI = { title: "Sodium", author: "jellysquid3", url: "https://modrinth.example/mod/sodium", body: "Fast." };
    state.projects.details["238222"] = { title: "Just Enough Items", author: "mezz", url: "https://curseforge.example/projects/238222", body: "" };
    state.projects.versions.AANobbMI = [version("sod-060", "0.6.0", ["1.21.4"], ["fabric"]), version("sod-0511", "0.5.11", ["1.21.4", "1.21.1"], ["fabric"])];
    state.projects.versions.YL57xq9U = [version("iris-184", "1.8.4+1.21.4-fabric", ["1.21.4"], ["fabric"]), version("iris-183", "1.8.3+1.21.4-fabric", ["1.21.4"], ["fabric"])];
    state.projects.modInfo.gvQqBUqZ = { title: "Lithium", description: "General-purpose optimization", icon_url: null, version: "0.14.3" };
  }

  // A signed packwiz pack whose flavors were never chosen (selected), a CurseForge pack with
  // hand-downloads and optional files, and the instance's content for its export.
  function packsScenario(state) {
    const url = "https://packs.example.org/wizard/pack.toml";
    state.instances.push(
      { id: "wiz", name: "Wizard Pack", featured: false, minecraft_version: "1.21.1", loader: "fabric", pack: { kind: "packwiz", url, unsup: true }, unsup_flavors: null, modpack_locked: true },
      { id: "cf-pack", name: "Cobblemon Academy", featured: false, minecraft_version: "1.21.1", loader: "neo_forge", pack: { kind: "curseforge", project_id: "925200", file_id: "5812345" }, modpack_locked: true },
    );
    state.settings.selected_instance = "wiz";
    state.packs.flavors[url] = [
      { id: "shaders", name: "Shaders", description: "Which **shader** loader the pack brings", side: "client", choices: [{ id: "iris", name: "Iris", default: true }, { id: "oculus", name: "Oculus", description: "For the _Forge_ side" }, { id: "noshaders", name: "None" }] },
      { id: "minimap", name: "Minimap", choices: [{ id: "minimap_on", name: "On" }, { id: "minimap_off", name: "Off", default: true }] },
    ];
    const pack = (project_id, title, source, fields) => ({ project_id, slug: title.toLowerCase().replace(/ /g, "-"), title, source, project_type: "modpack", author: "Pixelmaster", downloads: 1234567, icon_url: null, date_modified: "2025-01-02T10:00:00Z", categories: ["adventure"], ...fields });
    state.packs.hits = [
      pack("925200", "Cobblemon Academy", "curseforge", { description: "Catch them all on a server with friends" }),
      pack("556777", "All the Mods 10", "curseforge", { description: "Kitchen-sink pack", categories: ["tech", "magic"], author: "ATMTeam", downloads: 9800000 }),
      pack("1KVo5zza", "Fabulously Optimized", "modrinth", { description: "Performance first", categories: ["optimization"], author: "robotkoer" }),
    ];
    state.packs.versions["curseforge:925200"] = [version("5812345", "Cobblemon Academy 1.2", ["1.21.1"], ["neoforge"]), version("5800001", "Cobblemon Academy 1.1", ["1.21.1"], ["neoforge"])];
    state.packs.versions["curseforge:556777"] = [];
    state.packs.versions["modrinth:1KVo5zza"] = [version("fo-6", "6.4.0", ["1.21.4"], ["fabric"])];
    state.packs.preflights["curseforge:925200:5812345"] = {
      optional: [
        { id: "opt-jm", name: "JourneyMap", description: "A live map of the world", side: "client", default: false },
        { id: "opt-emi", name: "EMI", description: "Recipe viewer", side: "both", default: true },
        { id: "opt-cl", name: "Cosmetic Layers", description: "", default: false },
      ],
      blocked: [
        { id: "b-of", name: "OptiFabric", filename: "OptiFabric-1.14.3.jar", url: "https://www.curseforge.com/minecraft/mc-mods/optifabric/files/1", sha1: "0a1b2c", required: true },
        { id: "opt-jm", name: "JourneyMap", filename: "journeymap-1.21.1-6.0.0.jar", url: "https://www.curseforge.com/minecraft/mc-mods/journeymap/files/2", sha1: "3d4e5f", required: false },
        { id: "opt-cl", name: "Cosmetic Layers", filename: "cosmetic-layers-2.0.jar", url: "https://www.curseforge.com/minecraft/mc-mods/cosmetic-layers/files/3", sha1: null, required: false },
      ],
    };
    state.projects.details["925200"] = { title: "Cobblemon Academy", body: "## Cobblemon Academy\n\nA pack about **catching** creatures.", url: "https://www.curseforge.com/minecraft/modpacks/cobblemon-academy" };
    state.content.wiz = modsOf("wiz", [
      { filename: "sodium-fabric-0.6.0.jar", title: "Sodium", version: "0.6.0", version_id: "sod-060", project_id: "AANobbMI", source: "modrinth", managed: true },
      { filename: "iris-1.8.4.jar", title: "Iris Shaders", version: "1.8.4", version_id: "iris-184", project_id: "YL57xq9U", source: "modrinth", managed: true },
      { filename: "oculus-1.8.0.jar", title: "Oculus", version: "1.8.0", version_id: "581000", project_id: "581495", source: "curseforge", managed: true },
      { filename: "xaeros-minimap-24.6.jar", title: "Xaero's Minimap", version: "24.6", project_id: "263420", version_id: "555", source: "curseforge" },
      { filename: "old-lib-1.0.jar.disabled", name: "Old Lib", enabled: false },
    ]);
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
    content: contentScenario,
    packs: packsScenario,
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

  const contentRow = (instanceId, path) => {
    const found = (state.content[instanceId] ?? []).find((entry) => entry.path === path);
    if (!found) throw `no content at ${path}`;
    return found;
  };

  const filterOptions = (categories) => ({
    categories: categories.map((id) => ({ id, name: id[0].toUpperCase() + id.slice(1) })),
    gameVersions: ["1.21.4", "1.21.1", "1.20.1"],
    loaders: ["fabric", "quilt", "neoforge"],
    licenses: [{ id: "mit", name: "MIT" }],
    sorts: ["relevance", "downloads", "updated"],
    supportsEnvironment: true,
    supportsAdvancedFacets: true,
  });

  const matches = (hit, query, filters) =>
    hit.title.toLowerCase().includes(String(query ?? "").trim().toLowerCase()) &&
    (filters?.categories ?? []).every((category) => (hit.categories ?? []).includes(category));

  const categoryOf = { mod: "mods", resourcepack: "resourcepacks", shader: "shaderpacks" };

  // The project's file goes into the instance's folder; Iris brings Sodium along.
  function installProject({ instanceId, projectId, projectType, source }, versionId) {
    const hit = state.projects.hits.find((entry) => entry.project_id === projectId);
    const name = hit?.title ?? projectId;
    const category = categoryOf[projectType] ?? "mods";
    const filename = `${name.toLowerCase().replace(/ /g, "-")}-${versionId}.jar`;
    const rows = (state.content[instanceId] ??= []);
    const kept = rows.filter((entry) => !(entry.project_id === projectId && entry.source === source));
    const item = row({ filename, name, title: name, version: versionId, version_id: versionId, project_id: projectId, source, category, path: `/data/instances/${instanceId}/${category}/${filename}` });
    state.content[instanceId] = [...kept, item];
    const dependencies = projectId === "YL57xq9U" ? [{ name: "Sodium", project_id: "AANobbMI" }] : [];
    return { item, dependencies };
  }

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
    list_export_configs: ({ instanceId }) => state.exportConfigs[instanceId] ?? [],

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

    // Content of an instance and the platforms' projects.
    list_mods: ({ instanceId }) => {
      instance(instanceId);
      return state.content[instanceId] ?? [];
    },
    mod_info: ({ projectId }) => state.projects.modInfo[projectId] ?? { title: null, description: null, icon_url: null, version: null },
    // The back end renames the file to or from its ".disabled" name.
    set_content_enabled: ({ instanceId, path, enabled }) => {
      const found = contentRow(instanceId, path);
      const bare = found.path.replace(/\.disabled$/, "");
      Object.assign(found, { enabled, path: enabled ? bare : `${bare}.disabled`, filename: (enabled ? bare : `${bare}.disabled`).split("/").pop() });
      return null;
    },
    remove_content: ({ instanceId, path }) => {
      contentRow(instanceId, path);
      state.content[instanceId] = state.content[instanceId].filter((entry) => entry.path !== path);
      return null;
    },
    update_selected_content: () => [],
    content_filter_options: () => filterOptions(["optimization", "utility", "decoration"]),
    // Substring matches of the query, every chosen category present.
    search_content: ({ query, source, filters, offset }) =>
      offset > 0 ? [] : state.projects.hits.filter((hit) => hit.source === source && matches(hit, query, filters)),
    content_detail: ({ projectId }) => {
      const detail = state.projects.details[projectId];
      if (!detail) throw `project ${projectId} not found`;
      return detail;
    },
    content_versions: ({ projectId }) => state.projects.versions[projectId] ?? [],
    content_changelog: () => "- Fixed a crash",
    install_content: (args) => installProject(args, state.projects.versions[args.projectId]?.[0]?.version_id ?? "latest"),
    install_content_version: (args) => installProject(args, args.versionId),
    write_export_file: ({ name, ext, contents }) => {
      state.written.push({ name, ext, contents });
      return `/home/user/Downloads/${name}.${ext}`;
    },
    reveal_path: () => null,
    open_instance_dir: () => null,

    // Modpacks: the platforms' packs, the preflight with its hand-downloads, flavors and export.
    search_modpacks: ({ source, query, filters, offset }) =>
      offset > 0 ? [] : state.packs.hits.filter((hit) => hit.source === source && matches(hit, query, filters)),
    modpack_filter_options: () => filterOptions(["adventure", "tech", "magic", "optimization"]),
    modpack_versions: ({ source, projectId }) => {
      const list = state.packs.versions[`${source}:${projectId}`];
      if (!list) throw `no ${source} project ${projectId}`;
      return list;
    },
    preflight_modpack: ({ source, projectId, versionId }) => state.packs.preflights[`${source}:${projectId}:${versionId}`] ?? { optional: [], blocked: [] },
    install_modpack: () => null,
    default_download_dir: () => "/home/user/Downloads",
    // Pairs of a wanted file name and where it lies; names compare regardless of case.
    scan_manual_mods: ({ folders, wanted }) =>
      wanted.flatMap(({ filename }) => {
        for (const folder of folders) {
          const file = (state.downloads[folder] ?? []).find((entry) => entry.toLowerCase() === filename.toLowerCase());
          if (file) return [[filename, `${folder}/${file}`]];
        }
        return [];
      }),
    validate_manual_mod: ({ path }) => state.validFiles.includes(path),
    "plugin:dialog|open": () => (state.picked.length > 0 ? state.picked.shift() : null),
    inspect_packwiz_flavors: ({ url }) => state.packs.flavors[url] ?? [],
    set_packwiz_flavors: ({ id, flavors }) => {
      const found = instance(id);
      found.unsup_flavors = flavors;
      return found;
    },
    list_packwiz_branches: () => [],
    export_tree: ({ instanceId }) => ({
      mods: (state.content[instanceId] ?? []).map(({ path, name, title, filename, category, source, project_id, version_id, enabled }) => ({
        path, name: title ?? name, filename, category, side: "both", source, project_id, version_id, enabled,
      })),
      files: [
        { rel_path: "config", name: "config", is_dir: true, size: 0, default_selected: true, children: [
          { rel_path: "config/sodium-options.json", name: "sodium-options.json", is_dir: false, size: 2048, default_selected: true, children: [] },
          { rel_path: "config/iris.properties", name: "iris.properties", is_dir: false, size: 312, default_selected: true, children: [] },
        ] },
        { rel_path: "options.txt", name: "options.txt", is_dir: false, size: 5400, default_selected: false, children: [] },
      ],
    }),
    save_export_config: ({ instanceId, config }) => {
      const list = (state.exportConfigs[instanceId] ??= []);
      const stored = { ...config, id: config.id || `cfg-${list.length + 1}`, created_at: 1736000000 };
      const at = list.findIndex((entry) => entry.id === stored.id);
      if (at >= 0) list[at] = stored;
      else list.push(stored);
      return stored;
    },
    delete_export_config: ({ instanceId, configId }) => {
      state.exportConfigs[instanceId] = (state.exportConfigs[instanceId] ?? []).filter((entry) => entry.id !== configId);
      return null;
    },
    export_modpack_selected: ({ format, meta }) => `/home/user/Downloads/${meta.name}.${format === "modrinth" ? "mrpack" : "zip"}`,
    unsup_public_key: ({ format }) => (format === "ed25519" ? "MCowBQYDK2VwAyEAq5d3fXv1" : "RWQf6LRCGA9i53mlYecO4IzT51TGPpvW"),
    regenerate_unsup_key: () => "RWRnewKeyAfterRegenerating0000",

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
