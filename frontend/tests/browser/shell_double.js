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
//   appendLog(instanceId, text) the instance's log grows (what tail_log reads on from); with
//                               `state.logWindow` set, reads of a longer log take only its end
//   find(cmd, args?)            the recorded requests of cmd whose arguments include `args`
//   thumbnails()                the screenshot_thumb requests in order, each with `onScreen`:
//                               whether its tile showed in the main area when it was asked for
//   serverIcons()               the server_icon requests in order, each with `row` (its place in
//                               the list) and `away`: how far its icon lay outside the main
//                               area's view when it was asked for (0 while it showed)
// The content and modpack commands answer from `state.content` (instance id to its rows),
// `state.projects` (search hits, details and versions of the mod platforms), `state.packs`
// (modpack hits, versions, preflights and flavor groups), `state.exportConfigs` and
// `state.downloads` (folder to the files a manual download put there). Native pickers answer
// the paths queued in `state.picked`, oldest first, and null once it is empty (a cancel).
// Every request is recorded in `window.__shellRequests`, in the order the page sent them.
// Records are written as the back end's codec writes them, every field: the double's state keeps
// the fields a scenario names, and each answer and event payload is completed to its whole
// record from the generated shapes on its way out (`window.__shellRecords`, record_completion.ts,
// loaded before the double by shell_records.mjs), the keys not named neutral: empty texts and
// lists, false, zero, null where the record allows it. A value of the wrong kind is sent as it
// is, for the page's channel to refuse.
(() => {
  const copy = (value) => (value === undefined ? null : JSON.parse(JSON.stringify(value)));
  const records = window.__shellRecords ?? { answer: (_cmd, value) => value, payload: (_event, value) => value };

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
        { id: "own", name: "Own", featured: false, icon: "builtin:cog", minecraft_version: "1.21.4", loader: "fabric", share: null },
        // Records spell NeoForge "neo_forge"; the call arguments spell it "neoforge".
        { id: "featured-pack", name: "Featured", featured: true, minecraft_version: "1.21.1", loader: "neo_forge", share: null },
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
      logWindow: null,
      update: { available: false, version: "0.9.2", current_version: "0.9.2", notes: "" },
      changelog,
      cliReady: { open: null, command: null },
      maximized: false,
      // Command name to the failure text it answers with.
      failing: {},
      // Instance id to its `modpack_status` answer; others answer an installed 1.0.0.
      modpackStatus: {},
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
      // Instance id to its server list as `servers.dat` holds it; the featured ones come first.
      servers: {},
      featuredServers: [],
      // Address to its `ping_server` answer; other addresses answer offline.
      pings: {},
      // `schematics_status` of every instance, the installed files (instance id to its rows),
      // each provider's home lists, search cards and details ("provider:name").
      schematics: { status: { enabled: false, providers: [] }, installed: {}, home: {}, cards: {}, details: {} },
      // The answers of `scan_schematic_downloads`, oldest first; the last one stays.
      downloadScans: [],
      // Screenshots of every instance, as `list_screenshots` lists them.
      screenshots: [],
      // Instance id to its worlds; "instance/folder" to a world's datapacks; each instance's backups.
      worlds: {},
      datapacks: {},
      worldBackups: {},
      // Sharing: the git hosts holding a token, the login a token connects as, the embedded
      // mods a publish must confirm, each instance's pack settings, pending flag and difference.
      forge: { tokens: {}, login: "steve-builds" },
      embeddedMods: [],
      shareParams: {},
      sharePending: {},
      shareDiffs: {},
      // The global files profiles, each instance's shareable tree, and the link support record.
      globalFiles: { profiles: [{ id: "default", name: "Default", paths: [] }], trees: {}, symlinks: { supported: true, windows: false, error: null } },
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

  // The selected instance with `count` mods of its own, titled "Mod 0000" on, every third one
  // disabled; their files are told apart by letters, as numbers would read as versions and make
  // them all one duplicate.
  function manyModsScenario(count) {
    const letters = (i) => Array.from({ length: 4 }, (_, at) => String.fromCharCode(97 + (Math.floor(i / 26 ** (3 - at)) % 26))).join("");
    return (state) => {
      state.content.own = modsOf("own", Array.from({ length: count }, (_, i) => {
        const number = String(i).padStart(4, "0");
        return { filename: `mod-${letters(i)}-1.0.0.jar`, title: `Mod ${number}`, description: `The mod numbered ${i}`, version: "1.0.0", enabled: i % 3 !== 2 };
      }));
    };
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

  const server = (name, ip, fields) => ({ name, ip, icon: null, accept_textures: null, featured: false, starred: false, ...fields });
  const status = (fields) => ({ online: true, motd: "", version: "1.21.4", players_online: 0, players_max: 20, favicon: null, ping_ms: 40, error: null, ...fields });

  // Three saved servers (one starred, one offline) and a featured one; the instance joins the
  // second on start.
  function serversScenario(state) {
    state.servers.own = [
      server("Hypixel-like", "mc.hub.example", { starred: true }),
      server("Friends' SMP", "smp.friends.example:25570"),
      server("Old base", "old-base.example"),
    ];
    state.featuredServers = [server("Vexora Lobby", "lobby.vexora.example", { featured: true })];
    state.pings["mc.hub.example"] = status({ motd: "§6§lHUB §r§7| §aSkyblock §cnew!\n§eSecond line", players_online: 18231, players_max: 100000, ping_ms: 35 });
    state.pings["smp.friends.example:25570"] = status({ motd: "§#ff8800Orange §rplain <b>not bold</b>", players_online: 3, players_max: 10, ping_ms: 240 });
    state.pings["lobby.vexora.example"] = status({ motd: "", version: "Velocity 3.3", players_online: 120, players_max: 500, ping_ms: 90 });
    state.instances[0].auto_join = { kind: "server", ip: "smp.friends.example:25570" };
  }

  // An instance with schematics switched on: a CreateMod download, a converted one and two local
  // files; what CreateMod and Minecraft Schematics offer; and a Downloads folder that already
  // holds a file before the watched download lands (growing, then twice the same size).
  function schematicsScenario(state) {
    const folder = "/data/instances/own/minecraft/schematics";
    const formats = (list, native, recommended) => ({ enabled: true, formats: list, native_formats: native, recommended_format: recommended });
    state.schematics.status = {
      enabled: true,
      providers: [
        { id: "createmod", label: "CreateMod", ...formats(["nbt", "schem"], ["nbt"], "nbt") },
        { id: "minecraft-schematics", label: "Minecraft Schematics", ...formats(["schem"], ["schematic", "schem"], "schem") },
        { id: "abfielder", label: "Abfielder", ...formats(["nbt"], ["nbt"], null), enabled: false },
      ],
    };
    state.schematics.installed.own = [
      { path: `${folder}/windmill.nbt`, filename: "windmill.nbt", title: "Windmill", description: "A working <b>windmill</b>", author: "millwright", source: "createmod", project_id: "windmill-42", web_url: "https://createmod.example/schematics/windmill-42", format: "nbt", image_url: null },
      { path: `${folder}/train-station.schem`, filename: "train-station.schem", title: "Train Station", author: "Conductor", source: "createmod", project_id: "station-7", format: "schem", original_format: "nbt" },
      { path: `${folder}/my-house.litematic`, filename: "my-house.litematic", title: "my-house", format: "litematic" },
      { path: `${folder}/shrine.mcstructure`, filename: "shrine.mcstructure", title: "shrine", format: "mcstructure" },
    ];
    const card = (provider, name, title, fields) => ({ name, title, author: "builder", description: "", featured_image: null, provider, views: 1500, downloads: 12345, rating: 4.5, categories: ["farms"], tags: [], web_url: "", formats: ["nbt"], supports_views: true, ...fields });
    state.schematics.home.createmod = {
      trending: [card("createmod", "iron-farm", "Iron Farm", { description: "Golems on a belt" }), card("createmod", "windmill-42", "Windmill")],
      latest: [card("createmod", "tiny-bridge", "Tiny Bridge", { downloads: 999 })],
      highest: [],
    };
    state.schematics.cards.createmod = [card("createmod", "brass-tunnel", "Brass Tunnel Sorter")];
    state.schematics.home["minecraft-schematics"] = { trending: [card("minecraft-schematics", "castle-8812", "Castle on a Hill", { formats: ["schematic"], author: "Stonemason" })], latest: [], highest: [] };
    state.schematics.details["createmod:iron-farm"] = {
      title: "Iron Farm", excerpt: "Golems on a belt", author: "builder", uploaded_at: "2024-11-03", supports_views: true, views: 1500, downloads: 12345, rating: 4.5,
      formats: ["nbt"], dimensions: { x: 12, y: 9, z: 15 }, block_count: 1532, minecraft_version: "1.20.1", createmod_version: "0.5.1",
      categories: ["farms"], tags: ["iron"], gallery: [], description_html: "Needs **villagers**.<script>window.__schematicScript = true</script>",
      required_mod_details: [{ id: "create", name: "Create", image_url: null, web_url: null }], dependencies_html: "",
      materials: [{ count: 64, block_id: "minecraft:iron_block", name: "Block of Iron" }, { count: 0, block_id: null, name: "Villager" }],
      version_history: [{ version: "1.1", date: "2024-12-01", changes: "Faster" }],
    };
    state.downloadScans = [
      [["old-build.schematic", "/home/user/Downloads/old-build.schematic", 2048, 1700000000000]],
      [["old-build.schematic", "/home/user/Downloads/old-build.schematic", 2048, 1700000000000], ["castle-8812.schematic", "/home/user/Downloads/castle-8812.schematic", 4096, 1736000000000]],
      [["castle-8812.schematic", "/home/user/Downloads/castle-8812.schematic", 9216, 1736000001000]],
      [["castle-8812.schematic", "/home/user/Downloads/castle-8812.schematic", 9216, 1736000001000]],
    ];
  }

  const node = (rel_path, children) => ({ rel_path, name: rel_path.split("/").pop(), is_dir: children !== undefined, children: children ?? [] });

  // Global files switched on, both instances sharing the default profile, and the game folder
  // of the selected instance.
  function globalFilesScenario(state) {
    state.settings.global_files_enabled = true;
    state.globalFiles.profiles = [{ id: "default", name: "Default", paths: ["servers.dat"] }];
    for (const record of state.instances) Object.assign(record, { global_files_enabled: true, global_files_profile: "default" });
    state.globalFiles.trees.own = [
      node("config", [node("config/a.toml"), node("config/sodium-options.json")]),
      node("resourcepacks", [node("resourcepacks/Faithful.zip")]),
      node("options.txt"),
      node("servers.dat"),
    ];
  }

  const day = 86_400_000;

  // Three worlds of the selected instance, the hardcore one joined on start, one with a seed
  // beyond a double's precision; datapacks of one of them, a linked one a version behind; and
  // what the platforms offer as datapacks.
  function worldsScenario(state) {
    const now = Date.now();
    const level = (folder, name, fields) => ({ folder, name, icon: false, last_played: 0, game_mode: 0, hardcore: false, difficulty: 2, version_name: "1.21.4", size_bytes: 5242880, datapack_count: 0, seed: null, seed_text: null, starred: false, ...fields });
    state.worlds.own = [
      level("New World", "New World", { last_played: now - 90 * 60_000, seed: -4172144997902289700, seed_text: "-4172144997902289642", datapack_count: 2, size_bytes: 18874368 }),
      level("Hardcore Run", "Hardcore <i>Run</i>", { hardcore: true, difficulty: 3, last_played: now - 2 * day, seed: 0, seed_text: "0", starred: true }),
      level("Creative Flat", "Creative Flat", { game_mode: 1, difficulty: 0, version_name: "1.20.1", last_played: now - 45 * day }),
    ];
    state.instances[0].auto_join = { kind: "world", folder: "Hardcore Run" };
    state.datapacks["own/New World"] = [
      { filename: "terralith-2.5.zip", name: "Terralith", enabled: true, is_dir: false, size_bytes: 2097152, source: "modrinth", project_id: "8oi3bsk5", version_id: "terra-25", title: "Terralith", description: "Overworld evolved", icon_url: null },
      { filename: "my-tweaks", name: "my-tweaks", enabled: false, is_dir: true, size_bytes: 4096 },
    ];
    state.worldBackups.own = [{ filename: "Creative Flat-2024-12-01_09-30-00.zip", size_bytes: 3145728, modified: now - 30 * day }];
    const pack = (project_id, title, fields) => ({ project_id, slug: title.toLowerCase().replace(/ /g, "-"), title, project_type: "datapack", source: "modrinth", author: "Stardust Labs", downloads: 2500000, icon_url: null, date_modified: "2025-01-02T10:00:00Z", versions: ["1.21.4"], categories: ["worldgen"], ...fields });
    state.projects.hits = [
      pack("8oi3bsk5", "Terralith", { description: "Overworld evolved" }),
      pack("kqJFAPU9", "Incendium", { description: "Nether overhaul" }),
      pack("ctd-77", "Dungeons and Taverns", { description: "New structures", author: "NovaWostra", downloads: 1200 }),
    ];
    state.projects.details.kqJFAPU9 = { title: "Incendium", description: "Nether overhaul", body: "A **hotter** Nether.", url: "https://modrinth.example/datapack/incendium", downloads: 2500000, author: "Stardust Labs" };
    state.projects.details["8oi3bsk5"] = { title: "Terralith", description: "Overworld evolved", body: "New biomes.", url: "https://modrinth.example/datapack/terralith", downloads: 9000000, author: "Stardust Labs" };
    state.projects.versions.kqJFAPU9 = [version("inc-56", "5.4.6", ["1.21.4"], ["datapack"])];
    state.projects.versions["8oi3bsk5"] = [version("terra-26", "2.6.0", ["1.21.4"], ["datapack"]), version("terra-25", "2.5.8", ["1.21.4"], ["datapack"])];
  }

  // Four screenshots of the selected instance (one starred) and one of the other instance.
  function screenshotsScenario(state) {
    const shot = (instance, name, modified, fields) => ({ name, path: `/data/instances/${instance}/minecraft/screenshots/${name}`, modified, size: 2457600, instance, starred: false, ...fields });
    state.screenshots = [
      shot("own", "2025-01-03_18.20.11.png", 1735928411000),
      shot("own", "2025-01-04_09.02.45.png", 1735981365000, { starred: true }),
      shot("own", "2025-01-02_21.47.03.png", 1735850823000),
      shot("own", "2025-01-01_00.00.01.png", 1735689601000),
      shot("featured-pack", "2024-12-24_12.00.00.png", 1735041600000),
    ];
  }

  // `count` screenshots of the selected instance, one a minute, newest first, none starred.
  function manyScreenshotsScenario(count) {
    return (state) => {
      const newest = Date.UTC(2025, 5, 1);
      state.screenshots = Array.from({ length: count }, (_, i) => {
        const name = `shot-${String(i).padStart(5, "0")}.png`;
        return { name, path: `/data/instances/own/minecraft/screenshots/${name}`, modified: newest - i * 60_000, size: 2457600 + i, instance: "own", starred: false };
      });
    };
  }

  // A list of `count` saved servers, each with its icon in servers.dat (which the list names by
  // `has_icon` alone); none answers a ping.
  function manyServersScenario(count) {
    return (state) => {
      state.featuredServers = [];
      state.servers.own = Array.from({ length: count }, (_, i) => server(`Server ${String(i).padStart(4, "0")}`, `mc${i}.example.org`, { has_icon: true }));
    };
  }

  // The selected instance's content for its share; with "shared" it is already live on GitHub,
  // a token is stored, and the difference holds entries of all three kinds.
  function shareScenario(state) {
    contentScenario(state);
    state.instances[0].modpack_locked = false;
  }

  function sharedScenario(state) {
    shareScenario(state);
    state.forge.tokens.github = true;
    state.exportConfigs.own = [{ id: "cfg-share", name: "Own (shared)", format: "packwiz", pack_name: "Own", author: "", version: "1.0.0", created_at: 0, unsup: false, sign: false, sign_format: "signify",
      selection: { mods: ["/data/instances/own/mods/sodium-fabric-0.6.0.jar"], files: ["config/sodium-options.json"], known_mods: ["/data/instances/own/mods/sodium-fabric-0.6.0.jar"], optional: {}, flavor_groups: [], flavor_assignments: {} } }];
    state.instances[0].share = {
      provider: "github", config_id: "cfg-share", incomplete: false,
      repo_url: "https://github.example/steve-builds/own", repo_owner: "steve-builds", repo_name: "own",
      pack_url: "https://raw.github.example/steve-builds/own/main/pack.toml", last_published: "2025-01-02T08:30:00Z", published_version: "1.0.0",
    };
    state.sharePending.own = true;
    state.shareParams.own = { author: "Steve", description: "My pack", min_memory_mb: 2048, max_memory_mb: 6144, jvm_args: ["-XX:+UseG1GC"], news_url: null, playercount_url: null, news: null };
    state.shareDiffs.own = [
      { path: "mods/sodium-fabric-0.6.0.jar", status: "removed" },
      { path: "mods/lithium-fabric-0.14.3.jar", status: "added" },
      { path: "__pack_settings__", status: "modified" },
      { path: "config/iris.properties", status: "added" },
    ];
  }

  // A library of `count` instances, the featured pack (selected) among them: every fifth in one
  // of three folders (the last one collapsed), every 50th pinned, every ninth tagged, and one late
  // in "Your instances" alone tagged "needle". Named as the back end sorts them.
  function libraryScenario(count) {
    return (state) => {
      const loaders = ["fabric", "forge", "neo_forge", "quilt", "vanilla"];
      const versions = ["1.21.4", "1.21.1", "1.20.1", "1.19.2", "1.18.2"];
      const icons = ["box", "gem", "sword", "heart", "star", "zap", "crown", "shield"];
      const folders = [
        { id: "f-survival", name: "Survival", color: "#f97316", collapsed: false },
        { id: "f-tech", name: "Tech", color: null, collapsed: false },
        { id: "f-old", name: "Old worlds", color: "#9b9b9b", collapsed: true },
      ];
      const needle = count - 8 - ((count - 8) % 5 === 0 ? 1 : 0);
      const own = Array.from({ length: count - 1 }, (_, i) => {
        const tags = i === needle ? ["needle"] : i % 9 === 4 ? (i % 2 === 0 ? ["pvp"] : ["tech", "skyblock", "hardcore"]) : [];
        return {
          id: `world-${i + 1}`,
          name: `World ${String(i + 1).padStart(4, "0")}`,
          featured: false,
          icon: `builtin:${icons[i % icons.length]}`,
          minecraft_version: versions[i % versions.length],
          loader: loaders[i % loaders.length],
          pinned: i % 50 === 7,
          tags,
          folder_id: i % 5 === 0 ? folders[(i / 5) % folders.length].id : null,
        };
      });
      state.instances = [state.instances.find((entry) => entry.featured), ...own];
      state.settings.instance_folders = folders;
      state.settings.selected_instance = "featured-pack";
    };
  }

  const scenarios = {
    normal() {},
    "library-13": libraryScenario(13),
    "library-1000": libraryScenario(1000),
    share: shareScenario,
    shared: sharedScenario,
    screenshots: screenshotsScenario,
    "screenshots-1000": manyScreenshotsScenario(1000),
    "screenshots-10000": manyScreenshotsScenario(10_000),
    "content-2000": manyModsScenario(2000),
    worlds: worldsScenario,
    "global-files": globalFilesScenario,
    // Windows refuses symbolic links.
    "no-links"(state) {
      state.globalFiles.symlinks = { supported: false, windows: true, error: "A required privilege is not held by the client. (os error 1314)" };
    },
    schematics: schematicsScenario,
    servers: serversScenario,
    "servers-1000": manyServersScenario(1000),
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
    // A crash opens the log viewer; the game's log holds the launcher's record of a failed start.
    "console-on-crash"(state) {
      state.settings.console_on_crash = true;
      state.logs.own = "Error: Could not find or load main class net.minecraft.client.main.Main\n";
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
    portuguese(state) {
      state.settings.locale = "pt";
    },
    // A first start: no account and no finished onboarding, so the wizard opens.
    "first-start"(state) {
      state.accounts = { accounts: [], selected: null };
    },
    // A locked Modrinth pack installed at v1.0 whose one file answered 404.
    "missing-files"(state) {
      Object.assign(state.instances[0], { pack: { kind: "modrinth", project_id: "cool", version_id: "v1.0" }, modpack_locked: true });
      state.modpackStatus.own = {
        installed_version: "v1.0",
        latest_version: "v1.0",
        name: "",
        update_available: true,
        complete: false,
        failed: ["mods/missing.jar"],
        failures: [{ path: "mods/missing.jar", reason: "network error: download -> 404 Not Found" }],
        neoforge_version: null,
        minecraft_version: "1.21.4",
      };
    },
    // With "servers": one saved server and no featured one.
    "one-server"(state) {
      state.featuredServers = [];
      state.servers.own = state.servers.own.slice(0, 1);
    },
    // The selected instance was last played on a day whose day, month and year tell apart.
    dated(state) {
      state.instances[0].last_played = "2026-12-29T12:00:00Z";
    },
    content: contentScenario,
    packs: packsScenario,
    // A Microsoft account wearing a default skin, with an empty preset library.
    skins(state) {
      state.accounts = { accounts: [{ id: "ms", username: "Alex", kind: "microsoft" }], selected: "ms" };
      state.skinProfiles.ms = { id: "ms", name: "Alex", skin_url: "/skins/alex.png", model: "slim", capes: [] };
      state.skinLibraries.ms = { skins: [], selected: null };
    },
  };

  const state = startState();
  const requested = new URLSearchParams(location.search).get("scenario") ?? "normal";
  for (const name of requested.split("+")) {
    // "locale-fr": the settings' language.
    const locale = /^locale-(.+)$/.exec(name);
    if (locale) {
      state.settings.locale = locale[1];
      continue;
    }
    if (!scenarios[name]) throw new Error(`shell double: no scenario "${name}"`);
    scenarios[name](state);
  }

  const requests = [];
  window.__shellRequests = requests;

  // Events reach the page from outside its own call stack, as the shell's evaluated scripts do.
  function emit(name, payload) {
    return new Promise((delivered) =>
      setTimeout(() => {
        window.__vexora_event?.(name, copy(records.payload(name, payload)));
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

  const world = (instanceId, folder) => {
    const found = (state.worlds[instanceId] ?? []).find((entry) => entry.folder === folder);
    if (!found) throw `world ${folder} not found`;
    return found;
  };

  const datapack = (instanceId, folder, filename) => {
    const found = (state.datapacks[`${instanceId}/${folder}`] ?? []).find((entry) => entry.filename === filename);
    if (!found) throw `datapack ${filename} not found`;
    return found;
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
    // The names of the dependencies installed with it.
    const dependencies = projectId === "YL57xq9U" ? ["Sodium"] : [];
    return { item, dependencies };
  }

  function addSchematic(instanceId, path, provider, projectId, format) {
    const card = (state.schematics.cards[provider] ?? []).find((entry) => entry.name === projectId);
    const rows = (state.schematics.installed[instanceId] ??= []);
    rows.push({ path, filename: path.split("/").pop(), title: card?.title ?? projectId, author: card?.author ?? null, source: provider, project_id: projectId, format });
    return null;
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
    modpack_status: ({ instanceId }) => state.modpackStatus[instanceId] ?? { installed_version: "1.0.0" },
    schematics_status: () => state.schematics.status,
    cache_images: () => null,
    // The instance settings' look-ups: an instance with no worlds, servers, runtimes or saved exports.
    list_worlds: ({ instanceId }) => state.worlds[instanceId] ?? [],
    world_icon: () => null,
    delete_world: ({ instanceId, folder }) => {
      world(instanceId, folder);
      state.worlds[instanceId] = state.worlds[instanceId].filter((entry) => entry.folder !== folder);
      return null;
    },
    backup_world: ({ instanceId, world: folder }) => {
      world(instanceId, folder);
      (state.worldBackups[instanceId] ??= []).push({ filename: `${folder}-2025-01-04_10-00-00.zip`, size_bytes: 1048576, modified: 1736000000000 });
      return null;
    },
    list_world_backups: ({ instanceId }) => state.worldBackups[instanceId] ?? [],
    export_world: ({ instanceId, world: folder }) => `/home/user/Downloads/${world(instanceId, folder).folder}.zip`,
    list_datapacks: ({ instanceId, world: folder }) => state.datapacks[`${instanceId}/${folder}`] ?? [],
    set_datapack_enabled: ({ instanceId, world: folder, filename, enabled }) => {
      Object.assign(datapack(instanceId, folder, filename), { enabled });
      return null;
    },
    remove_datapack: ({ instanceId, world: folder, filename }) => {
      datapack(instanceId, folder, filename);
      const key = `${instanceId}/${folder}`;
      state.datapacks[key] = state.datapacks[key].filter((entry) => entry.filename !== filename);
      return null;
    },
    // One file per project: a new version replaces the old one.
    install_datapack: ({ instanceId, world: folder, source, projectId, versionId }) => {
      world(instanceId, folder);
      const key = `${instanceId}/${folder}`;
      const hit = state.projects.hits.find((entry) => entry.project_id === projectId);
      const kept = (state.datapacks[key] ?? []).filter((entry) => !(entry.source === source && entry.project_id === projectId));
      const filename = `${(hit?.slug ?? projectId)}-${versionId}.zip`;
      state.datapacks[key] = [...kept, { filename, name: hit?.title ?? projectId, enabled: true, is_dir: false, size_bytes: 20480, source, project_id: projectId, version_id: versionId, title: hit?.title ?? null, description: hit?.description ?? null, icon_url: null }];
      return null;
    },
    list_servers: ({ instanceId }) => [...state.featuredServers, ...(state.servers[instanceId] ?? [])],
    // The back end never writes featured servers: one among them is a fault of the page.
    save_servers: ({ instanceId, servers }) => {
      instance(instanceId);
      if (!Array.isArray(servers) || servers.some((entry) => entry.featured)) throw "featured servers are not saved";
      state.servers[instanceId] = servers;
      return null;
    },
    // The icon of a listed server, by its name and address: one tiny picture for every entry
    // that has one.
    server_icon: ({ instanceId, name, ip }) => {
      const entry = (state.servers[instanceId] ?? []).find((other) => other.name === name && other.ip === ip);
      if (!entry) throw `server '${name}' at '${ip}' is not in the server list of instance '${instanceId}'`;
      return entry.has_icon ? "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==" : null;
    },
    // An unreachable server is an answer, not a failure: offline with the reason.
    ping_server: ({ address }) =>
      state.pings[address] ?? { online: false, motd: "", version: null, players_online: 0, players_max: 0, favicon: null, ping_ms: 0, error: "Connection refused (os error 111)" },
    toggle_star: ({ instanceId, kind, key }) => {
      const starred = {
        servers: () => (state.servers[instanceId] ?? []).filter((entry) => `${entry.name}\u0001${entry.ip}` === key),
        worlds: () => (state.worlds[instanceId] ?? []).filter((entry) => entry.folder === key),
        screenshots: () => state.screenshots.filter((entry) => entry.instance === instanceId && entry.name === key),
      }[kind];
      if (!starred) throw `unknown kind ${kind}`;
      for (const entry of starred()) entry.starred = !entry.starred;
      return null;
    },
    // Screenshots of every instance, and their thumbnails (each path and size made once).
    list_screenshots: () => state.screenshots,
    delete_screenshot: ({ instanceId, name }) => {
      if (!state.screenshots.some((entry) => entry.instance === instanceId && entry.name === name)) throw `screenshot ${name} not found`;
      state.screenshots = state.screenshots.filter((entry) => !(entry.instance === instanceId && entry.name === name));
      return null;
    },
    screenshot_thumb: ({ path, large }) => `/data/thumbnails/${path.split("/").pop().replace(/\.png$/, "")}-${large ? "l" : "s"}.jpg`,
    open_file: () => null,
    java_info: () => ({ runtimes: [] }),
    // The launcher's own runtimes: none yet; a download adds nothing here.
    list_java_runtimes: () => [],
    download_java: () => null,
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
    // `state.supportedLoaders`, when set, stands for a game version that lacks some loaders.
    supported_loaders: () => state.supportedLoaders ?? ["vanilla", "fabric", "quilt", "forge", "neoforge"],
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
      const start = logWindowStart(text, from);
      if (start === null) return { offset: text.length, content: text.slice(from), reset };
      const path = `/data/instances/${instanceId}/minecraft/logs/latest.log`;
      return { offset: text.length, content: text.slice(start), reset: offset !== 0, start, path };
    },
    read_log: ({ instanceId }) => {
      if (state.logs[instanceId] === undefined) throw "no log for this instance";
      return state.logs[instanceId].slice(logWindowStart(state.logs[instanceId], 0) ?? 0);
    },
    upload_log: ({ instanceId }) => {
      const text = state.logs[instanceId];
      if (text === undefined) throw `i/o error on /data/instances/${instanceId}/minecraft/logs/latest.log: No such file or directory`;
      const start = logWindowStart(text, 0);
      const paste = { id: "Ab3", url: "https://paste.example/Ab3", raw: "https://paste.example/raw/Ab3" };
      return start === null ? paste : { ...paste, start };
    },

    check_for_update: () => state.update,
    update_block_reason: () => null,
    build_features: () => ({ microsoft_sign_in: true, discord_presence: true }),
    // The launcher settings page: its defaults, the cache and the tool's status.
    default_settings: () => startState().settings,
    cache_size: () => 4194304,
    clear_cache: () => 0,
    cli_status: () => ({ installed: false, path: null }),
    install_cli: () => "/home/user/.local/bin/vexora - make sure ~/.local/bin is on your PATH",
    uninstall_cli: () => null,
    forge_token_present: ({ provider }) => state.forge.tokens[provider] === true,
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
    search_content: ({ query, source, filters, offset, projectType }) =>
      offset > 0 ? [] : state.projects.hits.filter((hit) => hit.source === source && (hit.project_type ?? "mod") === (projectType ?? "mod") && matches(hit, query, filters)),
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
    // The modpack jobs answer at once; their work reports through modpack:// events.
    sync_modpack: ({ instanceId }) => {
      instance(instanceId);
      return null;
    },
    update_modpack: ({ instanceId }) => {
      instance(instanceId);
      return null;
    },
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
    // Schematics: the instance's files and the three web sources.
    list_schematics: ({ instanceId }) => {
      instance(instanceId);
      return state.schematics.installed[instanceId] ?? [];
    },
    remove_schematic: ({ instanceId, path }) => {
      const rows = state.schematics.installed[instanceId] ?? [];
      if (!rows.some((entry) => entry.path === path)) throw `no schematic at ${path}`;
      state.schematics.installed[instanceId] = rows.filter((entry) => entry.path !== path);
      return null;
    },
    // The converted copy lies beside the original, which stays.
    convert_schematic: ({ instanceId, path, format, operationId }) => {
      if (typeof operationId !== "string" || operationId === "") throw "invalid args `operationId`";
      const rows = (state.schematics.installed[instanceId] ??= []);
      const original = rows.find((entry) => entry.path === path);
      if (!original) throw `no schematic at ${path}`;
      const converted = path.replace(/\.[^.]*$/, `.${format}`);
      rows.push({ ...original, path: converted, filename: converted.split("/").pop(), format, original_format: original.format });
      return null;
    },
    cancel_schematic_operation: () => null,
    open_schematic_folder: () => null,
    schematics_home: ({ provider }) => state.schematics.home[provider] ?? { trending: [], latest: [], highest: [] },
    schematics_filters: () => ({
      categories: [{ value: "farms", label: "Farms" }, { value: "trains", label: "Trains" }],
      mc_versions: [{ value: "1.20.1", label: "1.20.1" }],
      create_versions: [{ value: "0.5.1", label: "0.5.1" }],
      themes: [],
      sizes: [],
    }),
    schematics_search: ({ provider, params }) => ({
      items: (params?.page ?? 1) > 2 ? [] : (state.schematics.cards[provider] ?? []).filter((card) => card.title.toLowerCase().includes(String(params?.query ?? "").toLowerCase())),
      has_next: false,
    }),
    schematic_detail: ({ provider, name }) => {
      const detail = state.schematics.details[`${provider}:${name}`];
      if (!detail) throw `schematic ${name} not found`;
      return detail;
    },
    download_schematic: ({ instanceId, provider, name, format }) => {
      if (provider === "minecraft-schematics") throw "Minecraft Schematics downloads need the website";
      return addSchematic(instanceId, `/data/instances/${instanceId}/minecraft/schematics/${name}.${format}`, provider, name, format);
    },
    import_schematic: ({ instanceId, path, provider, projectId, targetFormat }) => {
      const stem = path.split("/").pop().replace(/\.[^.]*$/, "");
      return addSchematic(instanceId, `/data/instances/${instanceId}/minecraft/schematics/${stem}.${targetFormat ?? path.split(".").pop()}`, provider, projectId, targetFormat);
    },
    // Sharing an instance as a packwiz pack on a git host.
    forge_connect: ({ provider, token, remember }) => {
      if (typeof token !== "string" || token.trim() !== token || token === "") throw "invalid args `token`";
      if (typeof remember !== "boolean") throw "invalid args `remember`";
      if (token.startsWith("expired")) throw "GET /user: 401 Bad credentials";
      state.forge.tokens[provider] = true;
      return state.forge.login;
    },
    forge_disconnect: ({ provider }) => {
      state.forge.tokens[provider] = false;
      return null;
    },
    publish_pack: ({ instanceId, configId, confirmEmbedded, provider }) => {
      const record = instance(instanceId);
      if (!(state.exportConfigs[instanceId] ?? []).some((entry) => entry.id === configId)) throw `no export config ${configId}`;
      if (state.embeddedMods.length > 0 && confirmEmbedded !== true) return { needs_confirm: true, embedded: state.embeddedMods, share: null };
      const repo = record.name.toLowerCase().replace(/[^a-z0-9]+/g, "-");
      record.share = {
        provider,
        config_id: configId,
        incomplete: false,
        repo_url: `https://${provider}.example/${state.forge.login}/${repo}`,
        repo_owner: state.forge.login,
        repo_name: repo,
        pack_url: `https://raw.${provider}.example/${state.forge.login}/${repo}/main/pack.toml`,
        last_published: "2025-01-04T10:00:00Z",
        published_version: "1.0.0",
      };
      state.sharePending[instanceId] = false;
      return { needs_confirm: false, embedded: [], share: record.share };
    },
    share_link: ({ instanceId }) => {
      const { share } = instance(instanceId);
      if (!share) throw "this instance is not shared";
      return `vexora://share?pack=${encodeURIComponent(share.pack_url)}`;
    },
    share_pending_changes: ({ instanceId }) => state.sharePending[instanceId] === true,
    share_params: ({ instanceId }) => state.shareParams[instanceId] ?? { author: null, description: null, min_memory_mb: null, max_memory_mb: null, jvm_args: [], news_url: null, playercount_url: null, news: null },
    set_share_params: ({ instanceId, params }) => {
      instance(instanceId);
      state.shareParams[instanceId] = params;
      return null;
    },
    share_repo_info: ({ instanceId }) => {
      if (!instance(instanceId).share) throw "this instance is not shared";
      return { size_kb: 2560, file_count: 37, private: false, pushed_at: "2025-01-04T10:00:00Z", stargazers: 3, forks: 1 };
    },
    share_diff: ({ instanceId }) => state.shareDiffs[instanceId] ?? [],
    write_share_file: ({ instanceId }) => `/home/user/Downloads/${instance(instanceId).name}.packwiz`,
    disconnect_share: ({ instanceId }) => {
      instance(instanceId).share = null;
      return null;
    },
    // Global files: profiles of shared paths and the instances linked to them. A save backs up
    // each newly shared path that the source instance already had.
    global_files_config: () => ({ profiles: state.globalFiles.profiles }),
    global_files_symlink_support: () => state.globalFiles.symlinks,
    global_files_tree: ({ instanceId }) => {
      instance(instanceId);
      return state.globalFiles.trees[instanceId] ?? [];
    },
    save_global_files_profile: ({ profile, sourceInstanceId }) => {
      instance(sourceInstanceId);
      if (!/^[a-z0-9-]+$/.test(profile?.id ?? "")) throw `invalid profile id "${profile?.id}"`;
      const list = state.globalFiles.profiles;
      const before = list.find((entry) => entry.id === profile.id);
      const stored = { id: profile.id, name: profile.name, paths: [...profile.paths] };
      state.globalFiles.profiles = before ? list.map((entry) => (entry.id === profile.id ? stored : entry)) : [...list, stored];
      return { backups: profile.paths.filter((path) => !(before?.paths ?? []).includes(path)).map((path) => `${path}.bak`) };
    },
    delete_global_files_profile: ({ profileId }) => {
      if (profileId === "default") throw "the default profile cannot be deleted";
      state.globalFiles.profiles = state.globalFiles.profiles.filter((entry) => entry.id !== profileId);
      for (const record of state.instances) if (record.global_files_profile === profileId) record.global_files_profile = "default";
      return { backups: [] };
    },
    set_instance_global_files: ({ instanceId, enabled, profileId }) => {
      const record = instance(instanceId);
      if (profileId !== null && !state.globalFiles.profiles.some((entry) => entry.id === profileId)) throw `no profile ${profileId}`;
      Object.assign(record, { global_files_enabled: enabled, global_files_profile: profileId ?? "default" });
      return { backups: [] };
    },
    sync_global_files: ({ instanceId }) => {
      instance(instanceId);
      return { backups: [] };
    },
    open_global_files_folder: () => null,
    reveal_global_files_config: () => null,
    open_windows_developer_settings: () => null,
    scan_schematic_downloads: () => (state.downloadScans.length > 1 ? state.downloadScans.shift() : (state.downloadScans[0] ?? [])),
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

  /**
   * Where a read of the log from `from` starts when the log is longer than `state.logWindow`
   * (characters standing for bytes), as the back end reads one longer than its window: the
   * window's first line; null when the read takes it all.
   */
  function logWindowStart(text, from) {
    const size = state.logWindow;
    if (typeof size !== "number" || text.length - from <= size) return null;
    const at = text.length - size;
    const end = text.indexOf("\n", at - 1);
    return end >= 0 && end + 1 < text.length ? end + 1 : at;
  }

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
    window.__vexora_reply(request.id, ok, ok ? copy(records.answer(request.cmd, value)) : value);
  }

  const holding = new Map();

  /** Whether `args` holds every field of `wanted` with an equal value (deeply). */
  function includes(args, wanted) {
    if (wanted === undefined) return true;
    if (wanted === null || typeof wanted !== "object") return args === wanted;
    if (args === null || typeof args !== "object") return false;
    return Object.keys(wanted).every((key) => includes(args[key], wanted[key]));
  }

  // Each thumbnail asked for, in order, with whether its tile showed in the main area then.
  const thumbnails = [];
  function recordThumbnail({ path, large }) {
    const name = String(path).split("/").pop();
    const tile = [...document.querySelectorAll(".shot-tile-open")].find((node) => node.getAttribute("aria-label") === name);
    const area = document.querySelector("main")?.getBoundingClientRect();
    const box = tile?.getBoundingClientRect();
    const onScreen = !!area && !!box && box.bottom > area.top && box.top < area.bottom && box.top < window.innerHeight;
    thumbnails.push({ path, large, onScreen });
  }

  // Each server icon asked for, in order, with its row's place and its icon's distance from the
  // view.
  const serverIcons = [];
  function recordServerIcon({ name }) {
    const rows = [...document.querySelectorAll(".server-item")];
    const row = rows.findIndex((node) => node.querySelector(".server-name")?.textContent === name);
    const area = document.querySelector(".main-area")?.getBoundingClientRect();
    const box = rows[row]?.querySelector(".server-icon")?.getBoundingClientRect();
    const away = !area || !box ? Infinity : box.bottom <= area.top ? area.top - box.bottom : box.top >= area.bottom ? box.top - area.bottom : 0;
    serverIcons.push({ name, row, away });
  }

  window.__shell = {
    state,
    thumbnails: () => copy(thumbnails),
    serverIcons: () => copy(serverIcons),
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
          if (request.cmd === "screenshot_thumb") recordThumbnail(request.args ?? {});
          if (request.cmd === "server_icon") recordServerIcon(request.args ?? {});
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
