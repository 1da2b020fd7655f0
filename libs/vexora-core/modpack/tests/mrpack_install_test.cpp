/*
 * Runs whole installs against a fake platform and checks the game folder, the saved state, the
 * requests made and the progress reported. A test describes a pack with the small builder
 * functions, and the rig serves its files, writes the archive to disk, opens it and installs it
 * into one instance. Running the rig twice in a test gives an update or a repair, since the state
 * file and the game folder stay between runs. Request logs last between runs too, so tests that
 * count requests of the second run clear the log first.
 */
#include "vexora-core/modpack/mrpack_install.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "modplatform/client/http_client.hpp"
#include "platform/endpoints.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/modpack/tests/modpack_fixture.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using fixture::Failure;
using fixture::MrpackFile;
using fixture::MrpackSpec;

// Returns a pointer into `state`, or null when no mod has that path. The manifest must outlive the
// pointer, so callers keep it in a local variable instead of passing the result of rig.state()
// directly.
const packwiz::ManagedMod* find_mod(const packwiz::Manifest& state, const std::string& path) {
    for (const auto& mod : state.mods)
        if (mod.path == path) return &mod;
    return nullptr;
}

// The map iterates in path order, so the result can be compared directly with the sorted list of
// files_below.
std::vector<std::string> keys(const std::map<std::string, packwiz::FileRecord>& files) {
    std::vector<std::string> out;
    for (const auto& [path, record] : files) out.push_back(path);
    return out;
}

// Every regular file below `root`, relative, sorted.
std::vector<std::string> files_below(const fs::path& root) {
    std::vector<std::string> out;
    // A missing folder counts as empty; the directory iterator would throw on it.
    if (!fs::exists(root)) return out;
    // Links are listed as well, even when they lead nowhere or to a folder, so a stray link can't
    // go unnoticed. Paths use forward slashes on each platform, as in the expectations.
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() || e.is_symlink())
            out.push_back(fs::relative(e.path(), root).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

// A fake platform, a data folder naming it, and an install of instance "demo" with its
// progress recorded; `stop_when` is looked at after each report.
class Rig {
public:
    // The endpoints have to be written before load_endpoints reads them from the same data folder,
    // and the fake has to run before it can name its address.
    Rig() {
        EXPECT_TRUE(fake.start());
        fake.write_endpoints(data);
        client.cache_dir = data / "shared" / "modrinth-cache";
        client.web_client = modplatform::build_http_client().client;
        client.endpoints = platform::load_endpoints(data);
        // Takes the place of a real wait, so retries cost no time in the tests. The lock lets it
        // be called from several download threads at once. It captures `this`, which holds because
        // the mutex member keeps a Rig from being copied or moved.
        client.pause = [this](std::chrono::milliseconds wait) {
            const std::lock_guard guard(lock);
            pauses.push_back(wait);
        };
    }

    fs::path game() const { return data / "instances" / "demo" / "minecraft"; }
    fs::path state_file() const { return data / "instances" / "demo" / "packwiz.json"; }

    // Installs the archive and returns the result, with errors from opening the file and from the
    // install reported the same way. A test can't tell which of the two steps refused an archive,
    // only what the message says.
    CoreResult<InstalledPackInfo> install(const std::string& archive,
                                          std::set<std::string> chosen = {},
                                          std::string label = "v1",
                                          std::function<bool()> stop_when = {}) {
        // Without this the reports of an earlier run would count in this one, and a stop_when that
        // looks at the number of reports would fire too early.
        progress.clear();
        MrpackInstallOptions options{.data_dir = data,
                                     .instance_id = "demo",
                                     .version_label = std::move(label),
                                     .chosen_optional = std::move(chosen),
                                     .download_concurrency = 4};
        // Taken before the install starts its work, to prove below that reports come on this
        // thread and not on a download thread.
        const auto caller = std::this_thread::get_id();
        runtime::StopSource stop;
        // Read where it lies, as a pack file the user picked.
        const fs::path file = tmp.path() / "pack.mrpack";
        // Each run overwrites the same archive file, so a rig can't run two installs at a time.
        test_kit::write_file(file, archive);
        auto bytes = PackBytes::open_file(file);
        if (!bytes) return std::unexpected(bytes.error());
        return install_mrpack(options, std::move(*bytes), client, stop.get_token(),
                              [&](const modplatform::PackProgress& p) {
                                  EXPECT_EQ(std::this_thread::get_id(), caller)
                                      << "progress off the calling thread";
                                  // No lock is needed, as reports must come on the calling thread.
                                  // The report is stored before stop_when is asked, so the
                                  // condition already sees it.
                                  progress.push_back(p);
                                  if (stop_when && stop_when()) stop.request_stop();
                              });
    }
    // Serves the pack's files, then builds an archive whose links point at the fake. Tests that
    // need failing downloads call serve_mrpack themselves, set the failures, and use the other
    // overload.
    CoreResult<InstalledPackInfo> install(const MrpackSpec& pack, std::set<std::string> chosen = {},
                                          std::string label = "v1") {
        fake.serve_mrpack(pack);
        return install(fixture::build_mrpack(pack, fake.file_base()), std::move(chosen),
                       std::move(label));
    }

    // Reads the state back from disk, so the tests see what was saved rather than what the install
    // held in memory. A load error is reported and gives an empty manifest.
    packwiz::Manifest state() const {
        auto loaded = packwiz::load_manifest(state_file());
        EXPECT_TRUE(loaded) << (loaded ? "" : loaded.error().message());
        return loaded ? *loaded : packwiz::Manifest{};
    }

    // Declared before `data`, whose initial value uses its path. Members are destroyed in reverse
    // order, so the folder also outlives the fake and the client.
    test_kit::TempDir tmp;
    fixture::FakePlatform fake;
    fs::path data = tmp.path() / "data";
    modplatform::ModrinthClient client;
    std::mutex lock;
    std::vector<std::chrono::milliseconds> pauses;
    std::vector<modplatform::PackProgress> progress;
};

// The plain entry from which the helpers below start. They take and return the file by value, so
// they can be nested, and what a test doesn't set keeps its default.
MrpackFile pack_file(std::string path, std::string bytes) {
    MrpackFile f;
    f.path = std::move(path);
    f.bytes = std::move(bytes);
    return f;
}
// Sets both sides at once: leaving out `server` clears it instead of keeping an earlier value.
MrpackFile with_env(MrpackFile f, std::optional<std::string> client,
                    std::optional<std::string> server = {}) {
    f.client = std::move(client);
    f.server = std::move(server);
    return f;
}
// These ids are what the version lookup is expected to give back for the file, and they end up in
// the saved state as modrinth_id and modrinth_version.
MrpackFile with_ids(MrpackFile f, std::string project, std::string version) {
    f.project_id = std::move(project);
    f.version_id = std::move(version);
    return f;
}
// Replaces the address the file would get by default. An empty list is meaningful: it makes an
// entry without a download.
MrpackFile with_urls(MrpackFile f, std::vector<std::string> urls) {
    f.downloads = std::move(urls);
    return f;
}
MrpackFile unhashed(MrpackFile f) {
    f.hashed = false;
    return f;
}

std::string text_of(const CoreResult<InstalledPackInfo>& r) {
    return r ? "ok" : r.error().message();
}

// One file for each way of selection. Of the six, a.jar, b.jar, chosen.jar and tool.cfg are
// fetched: the first has no env, the second is required, the third is chosen below, and the
// capital in "Optional" makes the last one required. The overrides add three more files, as
// options.txt comes twice.
MrpackSpec first_pack() {
    MrpackSpec pack;
    pack.files = {
        with_ids(pack_file("mods/a.jar", "A1"), "PA", "VA"),
        // Only the client side decides: a server-optional file is a required client file.
        with_env(pack_file("mods/b.jar", "B1"), "required", "optional"),
        with_ids(with_env(pack_file("mods/chosen.jar", "C1"), "optional", "required"), "PC", "VC"),
        with_env(pack_file("mods/unchosen.jar", "U1"), "optional", "optional"),
        with_env(pack_file("mods/server.jar", "S1"), "unsupported", "optional"),
        with_env(pack_file("config/tool.cfg", "T1"), "Optional"),
    };
    pack.extra = {fixture::file_entry("overrides/config/pack.txt", "base"),
                  fixture::file_entry("overrides/options.txt", "from overrides"),
                  fixture::file_entry("client-overrides/options.txt", "from client-overrides"),
                  fixture::file_entry("overrides/resourcepacks/Look.zip", "zip")};
    return pack;
}

// server.jar is named on purpose: choosing a file the client doesn't support must neither install
// it nor record it as chosen.
const std::set<std::string> kChosen{"mods/chosen.jar", "mods/server.jar"};

TEST(MrpackInstall, FirstInstall) {
    Rig rig;
    const MrpackSpec pack = first_pack();
    auto info = rig.install(pack, kChosen, "ver-1");
    ASSERT_TRUE(info) << text_of(info);

    // The version is the label handed in by the caller, while the name, game version and loader
    // come from the index.
    EXPECT_EQ(*info, (InstalledPackInfo{.name = "Demo Pack",
                                        .version = "ver-1",
                                        .minecraft_version = "1.20.1",
                                        .loader_version = "0.15.11",
                                        .icon = std::nullopt,
                                        .loader = LoaderKind::Fabric}));

    // One report per finished file (completion order), then the three steps, exactly.
    ASSERT_EQ(rig.progress.size(), 7u);
    // Four downloads run at once, so the messages are collected in a set; just the counter has a
    // fixed order, from 1 to 4. The total of 4 leaves out the two files not selected.
    std::set<std::string> done;
    for (std::uint64_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rig.progress[i].current, i + 1);
        EXPECT_EQ(rig.progress[i].total, 4u);
        EXPECT_EQ(rig.progress[i].phase, 2u);
        done.insert(rig.progress[i].message);
    }
    EXPECT_EQ(done, (std::set<std::string>{"mods/a.jar", "mods/b.jar", "mods/chosen.jar",
                                           "config/tool.cfg"}));
    EXPECT_EQ(rig.progress[4], (modplatform::PackProgress{"Extracting overrides", 0, 0, 2}));
    EXPECT_EQ(rig.progress[5],
              (modplatform::PackProgress{"Removing files that left the pack", 0, 0, 3}));
    EXPECT_EQ(rig.progress[6], (modplatform::PackProgress{"Modpack ready", 0, 0, 4}));

    // The client's files only; client-overrides win over overrides.
    EXPECT_EQ(
        files_below(rig.game()),
        (std::vector<std::string>{"config/pack.txt", "config/tool.cfg", "mods/a.jar", "mods/b.jar",
                                  "mods/chosen.jar", "options.txt", "resourcepacks/Look.zip"}));
    EXPECT_EQ(test_kit::contents(rig.game() / "options.txt"), "from client-overrides");
    // Files that aren't selected must not even be requested, which looking at the folder alone
    // wouldn't show.
    EXPECT_EQ(rig.fake.count(fixture::file_path("mods/unchosen.jar")), 0);
    EXPECT_EQ(rig.fake.count(fixture::file_path("mods/server.jar")), 0);

    // One lookup naming every SHA-512 of the index, selected or not.
    const auto lookups = rig.fake.server().requests_to("/modrinth/v2/version_files");
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].method, "POST");
    // The body is built by hand in index order with all six hashes, so the order, the key names
    // and the spacing are checked too.
    std::string want_body = R"({"hashes":[)";
    for (std::size_t i = 0; i < pack.files.size(); ++i)
        want_body += (i ? ",\"" : "\"") + fixture::sha512_hex(pack.files[i].bytes) + "\"";
    want_body += R"(],"algorithm":"sha512"})";
    EXPECT_EQ(lookups[0].body, want_body);

    const packwiz::Manifest state = rig.state();
    EXPECT_EQ(state.pack_version, "ver-1");
    EXPECT_EQ(state.index_hash, "");
    EXPECT_EQ(state.minecraft_version, "1.20.1");
    EXPECT_FALSE(state.neoforge_version);
    EXPECT_TRUE(state.complete);
    EXPECT_TRUE(state.failed.empty());
    EXPECT_TRUE(state.failures.empty());
    // Two paths were chosen, but only the one that is optional for the client is kept.
    EXPECT_EQ(state.optional_mods, (std::vector<std::string>{"mods/chosen.jar"}));
    EXPECT_TRUE(state.flavors.empty());
    // The record must match the folder exactly, files from the overrides included, because a later
    // update removes files by this record.
    EXPECT_EQ(keys(state.files), files_below(rig.game()));
    // Hashes are taken from the files on disk. For options.txt that proves the record belongs to
    // the client-overrides text and not to the one it replaced.
    for (const auto& [path, record] : state.files) {
        EXPECT_EQ(record.hash_format, "sha512") << path;
        EXPECT_EQ(record.hash, fixture::sha512_hex(test_kit::contents(rig.game() / path))) << path;
    }
    struct WantMod {
        const char* path;
        const char* source;
        std::optional<std::string> project;
        std::optional<std::string> version;
    };
    // The jars under mods and the resource pack are listed as mods; the config files and
    // options.txt are not. Files without ids from the lookup, and those from overrides, have the
    // source "local".
    const WantMod mods[] = {{"mods/a.jar", "modrinth", "PA", "VA"},
                            {"mods/b.jar", "local", {}, {}},
                            {"mods/chosen.jar", "modrinth", "PC", "VC"},
                            {"resourcepacks/Look.zip", "local", {}, {}}};
    // The count comes first, since the loop finds just the missing mods and not the surplus ones.
    ASSERT_EQ(state.mods.size(), std::size(mods));
    for (const WantMod& want : mods) {
        const auto* mod = find_mod(state, want.path);
        ASSERT_TRUE(mod) << want.path;
        EXPECT_EQ(mod->source, want.source) << want.path;
        EXPECT_EQ(mod->modrinth_id, want.project) << want.path;
        EXPECT_EQ(mod->modrinth_version, want.version) << want.path;
    }
}

// With several loaders named, NeoForge goes before Forge, Forge before Fabric and Fabric before
// Quilt. An unknown dependency is ignored, and Vanilla has no loader version.
TEST(MrpackInstall, LoaderChoice) {
    using Deps = std::map<std::string, std::string>;
    struct Case {
        Deps deps;
        LoaderKind loader;
        std::optional<std::string> version;
    };
    const Case cases[] = {
        {{}, LoaderKind::Vanilla, std::nullopt},
        {{{"minecraft", "1.20.1"}, {"other", "1"}}, LoaderKind::Vanilla, std::nullopt},
        {{{"forge", "47.2.0"}, {"fabric-loader", "0.15.7"}}, LoaderKind::Forge, "47.2.0"},
        {{{"neoforge", "20.4.1"}, {"forge", "47.2.0"}}, LoaderKind::NeoForge, "20.4.1"},
        {{{"quilt-loader", "0.26"}, {"fabric-loader", "0.15.7"}}, LoaderKind::Fabric, "0.15.7"},
        {{{"quilt-loader", "0.26"}}, LoaderKind::Quilt, "0.26"},
    };
    for (const Case& c : cases) {
        const auto [loader, version] = mrpack_loader(c.deps);
        EXPECT_EQ(loader, c.loader) << c.deps.size();
        EXPECT_EQ(version, c.version);
    }

    // Through the install: no dependencies, no name, no files, so no request at all.
    Rig rig;
    MrpackSpec pack;
    pack.name = "";
    pack.dependencies = {};
    auto info = rig.install(pack);
    ASSERT_TRUE(info) << text_of(info);
    // An empty pack name falls back to the instance id, "demo".
    EXPECT_EQ(info->name, "demo");
    EXPECT_EQ(info->minecraft_version, "");
    EXPECT_EQ(info->loader, LoaderKind::Vanilla);
    EXPECT_FALSE(info->loader_version);
    // With no hashes to ask about, the version lookup is left out as well.
    EXPECT_TRUE(rig.fake.requests().empty());
    EXPECT_TRUE(rig.state().complete);
}

// Sets every file below the game folder to an old time, and answers the times afterwards.
std::map<std::string, fs::file_time_type> age_files(const fs::path& game) {
    std::map<std::string, fs::file_time_type> times;
    // A day back is far enough that a rewritten file gets a clearly different time, even where the
    // file system stores times coarsely.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (const auto& path : files_below(game)) {
        fs::last_write_time(game / path, old);
        // The time is read back rather than taken from `old`, because the file system may round it
        // and the test later compares for equality.
        times[path] = fs::last_write_time(game / path);
    }
    return times;
}

// Repeating an install must be recognised from the files already there. The old file times catch a
// rewrite with the same bytes, which a check of the contents would miss.
TEST(MrpackInstall, SecondRunFetchesAndRewritesNothing) {
    Rig rig;
    const MrpackSpec pack = first_pack();
    ASSERT_TRUE(rig.install(pack, kChosen));
    const auto first_state = rig.state();
    const auto times = age_files(rig.game());
    rig.fake.clear_log();

    auto again = rig.install(pack, kChosen);
    ASSERT_TRUE(again) << text_of(again);
    // Counts downloads only; the version lookup has a different path and may be asked again.
    EXPECT_EQ(rig.fake.count_below("/files/"), 0);
    for (const auto& [path, time] : times)
        EXPECT_EQ(fs::last_write_time(rig.game() / path), time) << path;
    EXPECT_EQ(test_kit::contents(rig.game() / "options.txt"), "from client-overrides");
    EXPECT_EQ(rig.state(), first_state);
    // Files found in place are reported like fetched ones: four files and three steps again make
    // seven.
    EXPECT_EQ(rig.progress.size(), 7u);
}

// The state still lists b.jar with its old hash, so the damage can only be noticed by looking at
// the file on disk. The other three files match and aren't requested.
TEST(MrpackInstall, DamagedFileIsFetchedAgainAlone) {
    Rig rig;
    const MrpackSpec pack = first_pack();
    ASSERT_TRUE(rig.install(pack, kChosen));
    test_kit::write_file(rig.game() / "mods/b.jar", "damaged");
    rig.fake.clear_log();

    ASSERT_TRUE(rig.install(pack, kChosen));
    EXPECT_EQ(rig.fake.count_below("/files/"), 1);
    EXPECT_EQ(rig.fake.count(fixture::file_path("mods/b.jar")), 1);
    EXPECT_EQ(test_kit::contents(rig.game() / "mods/b.jar"), "B1");
    EXPECT_TRUE(rig.state().complete);
}

// Follows five kinds of files through an update: kept, dropped, new, no longer chosen and added by
// the user. Removal goes by what the old state recorded, so user.jar and the region file, which no
// pack delivered, stay.
TEST(MrpackInstall, UpdateRemovesOnlyWhatLeftThePack) {
    Rig rig;
    MrpackSpec v1;
    v1.files = {pack_file("mods/kept.jar", "K"), pack_file("mods/dropped.jar", "D"),
                with_env(pack_file("mods/opt.jar", "O"), "optional")};
    // Only changed.cfg will differ in v2. The other two overrides have the same bytes in both
    // versions, and that decides whether the user's edits stay.
    v1.extra = {fixture::file_entry("overrides/config/edited.cfg", "pack default"),
                fixture::file_entry("overrides/config/changed.cfg", "old default"),
                fixture::file_entry("overrides/saves/World/level.dat", "fresh world")};
    ASSERT_TRUE(rig.install(v1, {"mods/opt.jar"}, "v1"));
    ASSERT_TRUE(fs::exists(rig.game() / "mods/opt.jar"));

    // The user adds a mod, edits two configs and plays the world.
    test_kit::write_file(rig.game() / "mods/user.jar", "mine");
    test_kit::write_file(rig.game() / "config/edited.cfg", "my settings");
    test_kit::write_file(rig.game() / "config/changed.cfg", "my old settings");
    test_kit::write_file(rig.game() / "saves/World/level.dat", "played world");
    test_kit::write_file(rig.game() / "saves/World/region/r.0.0.mca", "chunks");

    MrpackSpec v2 = v1;
    v2.files = {pack_file("mods/kept.jar", "K"), pack_file("mods/new.jar", "N"),
                with_env(pack_file("mods/opt.jar", "O"), "optional")};
    v2.extra = {fixture::file_entry("overrides/config/edited.cfg", "pack default"),
                fixture::file_entry("overrides/config/changed.cfg", "new default"),
                fixture::file_entry("overrides/saves/World/level.dat", "fresh world")};
    // The empty choice is what drops opt.jar, as the file itself is still in v2.
    auto info = rig.install(v2, {}, "v2");
    ASSERT_TRUE(info) << text_of(info);

    EXPECT_FALSE(fs::exists(rig.game() / "mods/dropped.jar"));
    EXPECT_FALSE(fs::exists(rig.game() / "mods/opt.jar")) << "an optional file no longer chosen";
    EXPECT_EQ(test_kit::contents(rig.game() / "mods/kept.jar"), "K");
    EXPECT_EQ(test_kit::contents(rig.game() / "mods/new.jar"), "N");
    EXPECT_EQ(test_kit::contents(rig.game() / "mods/user.jar"), "mine");
    // The pack's text for this file is the same in v1 and v2, so there is nothing new to deliver
    // and the edit stays. The played world below is kept under the same condition.
    EXPECT_EQ(test_kit::contents(rig.game() / "config/edited.cfg"), "my settings");
    EXPECT_EQ(test_kit::contents(rig.game() / "config/changed.cfg"), "new default")
        << "a config the new version changes is delivered";
    EXPECT_EQ(test_kit::contents(rig.game() / "saves/World/level.dat"), "played world");
    EXPECT_EQ(test_kit::contents(rig.game() / "saves/World/region/r.0.0.mca"), "chunks");

    const auto state = rig.state();
    EXPECT_EQ(state.pack_version, "v2");
    EXPECT_TRUE(state.optional_mods.empty());
    EXPECT_FALSE(state.files.contains("mods/dropped.jar"));
    EXPECT_FALSE(state.files.contains("mods/opt.jar"));
    // Recording the user's mod would let a later update remove it as a file that left the pack.
    EXPECT_FALSE(state.files.contains("mods/user.jar"));
    EXPECT_FALSE(find_mod(state, "mods/opt.jar"));
    EXPECT_TRUE(find_mod(state, "mods/new.jar"));
}

// A pack of fourteen entries, twelve of which fail in different ways. The install as a whole still
// succeeds, marks the state incomplete and records a reason for each failed file.
TEST(MrpackInstall, EachFaultFailsItsFileAlone) {
    Rig rig;
    test_kit::TempDir elsewhere;
    const fs::path secret = elsewhere.path() / "secret.jar";
    test_kit::write_file(secret, "SECRET");
    test_kit::write_file(rig.game() / "blocker", "a file where a folder must go");
    const std::string abs_target = (elsewhere.path() / "abs.jar").string();

    const auto at = [&](const std::string& path) {
        return std::vector<std::string>{rig.fake.base() + path};
    };
    struct Case {
        MrpackFile file;
        // Only the start is compared, since the rest can hold text of the operating system or of
        // the network library.
        std::string reason;  // the start of the recorded reason; empty: installed
        // Used only when fails_on_host is set; the entries without it keep the default, which then
        // has no effect.
        Failure failure = Failure::NotFound;
        bool fails_on_host = false;
    };
    std::vector<Case> cases = {
        {pack_file("mods/ok.jar", "ok"), ""},
        // Served at plain addresses, so the write is what refuses them.
        {with_urls(pack_file("../x.jar", "x1"), at("/files/plain/1")), "could not write to disk: "},
        {with_urls(pack_file("mods\\..\\..\\x.jar", "x2"), at("/files/plain/2")),
         "could not write to disk: "},
        {with_urls(pack_file("C:\\x.jar", "x3"), at("/files/plain/3")),
         "could not write to disk: "},
        {with_urls(pack_file(abs_target, "x4"), at("/files/plain/4")), "could not write to disk: "},
        {with_urls(pack_file("blocker/x.jar", "x5"), at("/files/plain/5")),
         "could not write to disk: "},
        {with_urls(pack_file("mods/local.jar", "SECRET"), {"file://" + secret.string()}),
         "network error: "},
        {with_urls(pack_file("mods/nourl.jar", "n"), {}), "no download URL in modpack index"},
        {unhashed(pack_file("mods/nohash.jar", "h")), "no SHA-512 in modpack index"},
        {pack_file("mods/missing.jar", "m"), "network error: ", Failure::NotFound, true},
        {pack_file("mods/busy.jar", "b"), "network error: ", Failure::AlwaysBusy, true},
        {pack_file("mods/cut.jar", "c"), "network error: ", Failure::Truncated, true},
        {pack_file("mods/wrong.jar", "w"), "hash mismatch (corrupt download)", Failure::WrongBytes,
         true},
        {pack_file("mods/flaky.jar", "f"), "", Failure::BusyThenOk, true},
    };
    MrpackSpec pack;
    for (const Case& c : cases) pack.files.push_back(c.file);
    // The files are served first and the failures set afterwards, on paths that are already being
    // served.
    rig.fake.serve_mrpack(pack);
    // Serves "x1" to "x5", the same bytes as in the five entries, so these downloads pass the hash
    // check and get as far as the write.
    for (int i = 1; i <= 5; ++i)
        rig.fake.serve("/files/plain/" + std::to_string(i), "x" + std::to_string(i));
    // The host gets the right bytes except for WrongBytes, where different ones are needed for the
    // hash check to fail.
    for (const Case& c : cases)
        if (c.fails_on_host)
            rig.fake.fail(fixture::file_path(c.file.path), c.failure,
                          c.failure == Failure::WrongBytes ? "other bytes" : c.file.bytes);

    auto info = rig.install(fixture::build_mrpack(pack, rig.fake.file_base()));
    // Failed files don't make the install an error; callers have to look at `complete` and
    // `failures`.
    ASSERT_TRUE(info) << text_of(info);
    const auto state = rig.state();
    EXPECT_FALSE(state.complete);

    // Collected in the order of the cases, which is the order of the index.
    std::vector<std::string> want_failed;
    for (const Case& c : cases) {
        if (c.reason.empty()) {
            EXPECT_EQ(test_kit::contents(rig.game() / c.file.path), c.file.bytes) << c.file.path;
            EXPECT_TRUE(state.files.contains(c.file.path)) << c.file.path;
            continue;
        }
        want_failed.push_back(c.file.path);
        // A failed file must not be on record as installed.
        EXPECT_FALSE(state.files.contains(c.file.path)) << c.file.path;
        const auto failure = std::find_if(state.failures.begin(), state.failures.end(),
                                          [&](const auto& f) { return f.path == c.file.path; });
        // Stops the test before an end iterator is dereferenced.
        ASSERT_NE(failure, state.failures.end()) << c.file.path;
        EXPECT_TRUE(failure->reason.starts_with(c.reason))
            << c.file.path << ": " << failure->reason;
    }
    // Downloads run side by side and finish in varying order, so the lists can't simply be in
    // order of completion. `failed` and `failures` have to agree entry by entry.
    EXPECT_EQ(state.failed, want_failed) << "in index order";
    ASSERT_EQ(state.failures.size(), want_failed.size());
    for (std::size_t i = 0; i < want_failed.size(); ++i)
        EXPECT_EQ(state.failures[i].path, want_failed[i]);

    // Requests: none for the file without a hash or without URL, four tries of the busy one.
    EXPECT_EQ(rig.fake.count(fixture::file_path("mods/nohash.jar")), 0);
    EXPECT_EQ(rig.fake.count(fixture::file_path("mods/busy.jar")), 4);
    // One busy answer and one good one; a file that recovers in a retry leaves no failure behind.
    EXPECT_EQ(rig.fake.count(fixture::file_path("mods/flaky.jar")), 2);

    // Nothing outside the game folder: the instance folder holds the game folder and the state.
    EXPECT_EQ(files_below(rig.data / "instances"),
              (std::vector<std::string>{"demo/minecraft/blocker", "demo/minecraft/mods/flaky.jar",
                                        "demo/minecraft/mods/ok.jar", "demo/packwiz.json"}));
    EXPECT_EQ(files_below(elsewhere.path()), (std::vector<std::string>{"secret.jar"}));
    EXPECT_FALSE(fs::exists(rig.data / "x.jar"));
}

// Overrides with bad paths are passed over without failing the install, unlike downloads with bad
// paths, which are recorded as failures.
TEST(MrpackInstall, UnsafeOverridesAreSkipped) {
    Rig rig;
    test_kit::TempDir elsewhere;
    MrpackSpec pack;
    pack.files = {pack_file("mods/a.jar", "A")};
    // Covers climbing out with either kind of slash, also from within a subfolder, a leading slash
    // before the overrides folder, a full path after it, and a drive letter. The one good entry
    // comes last, so it also shows that the bad ones don't end the extraction.
    pack.extra = {
        fixture::file_entry("overrides/../evil1.txt", "evil"),
        fixture::file_entry("overrides/../../evil2.txt", "evil"),
        fixture::file_entry("overrides/..\\evil3.txt", "evil"),
        fixture::file_entry("overrides/config/..\\..\\evil4.txt", "evil"),
        fixture::file_entry("/overrides/evil5.txt", "evil"),
        fixture::file_entry("overrides/" + (elsewhere.path() / "evil6.txt").string(), "evil"),
        fixture::file_entry("overrides/C:\\evil7.txt", "evil"),
        fixture::file_entry("overrides/config/good.txt", "good")};
    auto info = rig.install(pack);
    ASSERT_TRUE(info) << text_of(info);
    EXPECT_EQ(files_below(rig.data / "instances"),
              (std::vector<std::string>{"demo/minecraft/config/good.txt",
                                        "demo/minecraft/mods/a.jar", "demo/packwiz.json"}));
    // The full path of evil6.txt points into this folder, so it must still be empty.
    EXPECT_TRUE(files_below(elsewhere.path()).empty());
    // Skipped entries leave no trace in the record either.
    EXPECT_EQ(keys(rig.state().files), (std::vector<std::string>{"config/good.txt", "mods/a.jar"}));
}

// A cancelled update leaves the earlier install as it was: same state file, no overrides, nothing
// removed.
TEST(MrpackInstall, CancelWhileFilesTransfer) {
    Rig rig;
    MrpackSpec v1;
    v1.files = {pack_file("mods/a.jar", "A")};
    ASSERT_TRUE(rig.install(v1));
    // Kept as raw text, so that even a rewrite with equal meaning but other formatting would be
    // noticed.
    const std::string previous_state = test_kit::contents(rig.state_file());

    MrpackSpec v2;
    v2.files = {pack_file("mods/fast.jar", "F"), pack_file("mods/slow.jar", "S")};
    v2.extra = {fixture::file_entry("overrides/config/x.txt", "x")};
    rig.fake.serve_mrpack(v2);
    // The slow answer keeps the second transfer open while fast.jar finishes, which leaves time
    // for the cancel to arrive.
    rig.fake.fail(fixture::file_path("mods/slow.jar"), Failure::Slow, "S");
    // A cancel as soon as one file has finished.
    const auto cancel = [&] { return !rig.progress.empty(); };
    // The rig empties `progress` at the start of the run, so the reports of the v1 install don't
    // trigger the cancel.
    auto result = rig.install(fixture::build_mrpack(v2, rig.fake.file_base()), {}, "v2", cancel);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), CoreError::Kind::Cancelled);
    EXPECT_EQ(result.error().message(), "the operation was cancelled");
    EXPECT_EQ(test_kit::contents(rig.state_file()), previous_state);
    EXPECT_FALSE(fs::exists(rig.game() / "config/x.txt")) << "no override after a cancel";
    EXPECT_TRUE(fs::exists(rig.game() / "mods/a.jar")) << "nothing removed after a cancel";
    // Phase 2 is the transfer of files. A later phase would mean that the install went on after
    // the cancel.
    for (const auto& p : rig.progress) EXPECT_EQ(p.phase, 2u) << p.message;
    EXPECT_EQ(rig.progress.front().message, "mods/fast.jar");
}

// With no transfer left to interrupt, the install still has to check for the cancel before going
// on. It must return Cancelled and write no state, instead of finishing.
TEST(MrpackInstall, LateCancelStillCancels) {
    Rig rig;
    MrpackSpec pack;
    pack.files = {pack_file("mods/a.jar", "A")};
    rig.fake.serve_mrpack(pack);
    // The request arrives once the last (only) file has finished.
    const auto cancel = [&] { return rig.progress.size() == 1; };
    auto result = rig.install(fixture::build_mrpack(pack, rig.fake.file_base()), {}, "v1", cancel);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), CoreError::Kind::Cancelled);
    EXPECT_FALSE(fs::exists(rig.state_file()));
}

// The version lookup only adds ids to the record. When it can't be reached the files are still
// downloaded and the install counts as complete, with "local" as the source.
TEST(MrpackInstall, UnreachableLookupGivesLocalSources) {
    Rig rig;
    {
        // Started just to get a real address. The server is gone at the end of the block, while
        // the client keeps its address for the lookup; the file downloads still go to the rig's
        // own fake.
        test_kit::ScriptedServer gone;
        ASSERT_TRUE(gone.start());
        rig.client.endpoints.modrinth_api = gone.base() + "/modrinth";
    }
    MrpackSpec pack;
    pack.files = {with_ids(pack_file("mods/a.jar", "A"), "PA", "VA"),
                  with_ids(pack_file("mods/b.jar", "B"), "PB", "VB")};
    auto info = rig.install(pack);
    ASSERT_TRUE(info) << text_of(info);
    const auto state = rig.state();
    EXPECT_TRUE(state.complete);
    ASSERT_EQ(state.mods.size(), 2u);
    for (const auto& mod : state.mods) {
        EXPECT_EQ(mod.source, "local") << mod.path;
        EXPECT_FALSE(mod.modrinth_id) << mod.path;
        EXPECT_FALSE(mod.modrinth_version) << mod.path;
    }
}

// A pack that can't be read must fail before the first request, report or write, so the earlier
// install stays as it was.
TEST(MrpackInstall, UnreadablePacksChangeNothing) {
    Rig rig;
    MrpackSpec good;
    good.files = {pack_file("mods/a.jar", "A")};
    ASSERT_TRUE(rig.install(good));
    const std::string previous_state = test_kit::contents(rig.state_file());
    const auto before = files_below(rig.data / "instances");

    // Copied from the good pack and given an override, so there would be something to fetch and to
    // extract if the missing index went unnoticed.
    MrpackSpec no_index = good;
    no_index.with_index = false;
    no_index.extra = {fixture::file_entry("overrides/x.txt", "x")};
    // Has the override too, but with an index that exists and lacks a path, which fails in the
    // parser and not in the search for the index.
    MrpackSpec bad_index = no_index;
    bad_index.with_index = true;
    bad_index.index_text = R"({"files": [{"hashes": {}}]})";
    struct Case {
        std::string archive;
        std::string message;  // the start of the display text
    };
    const Case cases[] = {
        {"not a zip at all", "modpack error: open modpack archive: "},
        {fixture::truncated_zip({fixture::file_entry("modrinth.index.json", "{}")}),
         "modpack error: open modpack archive: "},
        {fixture::build_mrpack(no_index, rig.fake.file_base()),
         "modpack error: modpack is missing modrinth.index.json"},
        {fixture::build_mrpack(bad_index, rig.fake.file_base()),
         "modpack error: parse modrinth.index.json: missing field `path`"},
    };
    // Drops the requests of the good install, so that the check after the loop covers the
    // unreadable archives alone.
    rig.fake.clear_log();
    for (const Case& c : cases) {
        auto result = rig.install(c.archive);
        ASSERT_FALSE(result) << c.message;
        EXPECT_TRUE(result.error().message().starts_with(c.message)) << result.error().message();
        EXPECT_TRUE(rig.progress.empty());
    }
    EXPECT_TRUE(rig.fake.requests().empty());
    EXPECT_EQ(test_kit::contents(rig.state_file()), previous_state);
    // Compares names only; together with the state text above it shows that no file was added or
    // removed.
    EXPECT_EQ(files_below(rig.data / "instances"), before);

    // A damaged state file fails the install before anything is fetched or written.
    test_kit::write_file(rig.state_file(), "{ not json");
    // The pack itself is good here, so the error can come only from the old state. Going on
    // without it would lose the record of which files the pack owns.
    auto damaged = rig.install(good);
    ASSERT_FALSE(damaged);
    EXPECT_TRUE(damaged.error().message().starts_with("modpack error: parse manifest: "))
        << damaged.error().message();
    EXPECT_EQ(rig.fake.count_below("/files/"), 0);
    // The damaged text is left in place and not replaced by a new state.
    EXPECT_EQ(test_kit::contents(rig.state_file()), "{ not json");
}

}  // namespace
}  // namespace vexora
