// The installer against a scripted Modrinth on 127.0.0.1: real jars written with the zip writer,
// real instance folders, and the files and user_content.json looked at after each call.
#include "vexora-core/content/content_installer.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "packwiz/state/manifest.hpp"
#include "platform/endpoints.hpp"
#include "test_archives/archives.hpp"
#include "test_kit/digests.hpp"
#include "test_kit/files.hpp"
#include "test_kit/scripted_server.hpp"
#include "vexora-core/content/user_content.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/modpack/tests/cf_test_clients.hpp"
#include "vexora-core/settings/store.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using modplatform::ResolvedVersion;
using modplatform::VersionDep;

// The single instance of these tests, used as both its id and its folder name.
constexpr const char* kInstance = "inst";

// Each test works on one fresh Fabric 1.20.1 instance. The helpers script versions and projects on
// the fake server and write the state before a call; install() runs the installer; files() and
// record_paths() then read back from disk what it left. Comparing both shows whether the jars and
// user_content.json still agree.
class ContentInstaller : public testing::TempHome {
protected:
    // The order matters: the server has to be running before its address goes into endpoints.json,
    // core_ needs its data folder before settings are stored, and the instance has to exist before
    // its context is made.
    void SetUp() override {
        TempHome::SetUp();
        ASSERT_TRUE(web_.start());
        // Doubled braces are how fmt writes a literal brace; {0} puts the same server address into
        // all three endpoints.
        test_kit::write_file(data_ / "endpoints.json",
                             fmt::format(R"({{"modrinth_api":"{0}/mr","curseforge_api":"{0}/cf",)"
                                         R"("curseforge_proxy":"{0}/cf-proxy"}})",
                                         web_.base()));
        core_.data_dir = data_;
        core_.curseforge_pacer = pacer_.pacer();
        LauncherSettings settings = default_launcher_settings();
        settings.curseforge_api_key = "cf-key";
        ASSERT_TRUE(store_settings(core_, settings));
        Instance instance;
        instance.id = kInstance;
        instance.name = kInstance;
        instance.minecraft_version = "1.20.1";
        instance.loader = LoaderKind::Fabric;
        ASSERT_TRUE(create_instance(data_, instance));
        // Made once here, so installs and record reads in a test all go through the same context.
        context_ = instance_context(core_, kInstance);
    }

    fs::path instance_folder() const { return data_ / "instances" / kInstance; }
    fs::path game() const { return instance_folder() / "minecraft"; }

    // A jar served at /files/<version id>/<file name>, and its version (SHA-1 checked).
    ResolvedVersion serve_version(const std::string& version_id, const std::string& filename,
                                  std::vector<VersionDep> deps = {}) {
        // The version id is written into the jar, so two versions differ in their bytes and in
        // their SHA-1, and a file on disk can be traced to the version it came from.
        const std::string jar = test_kit::zip(std::map<std::string, std::string>{
            {"fabric.mod.json", R"({"id":")" + version_id + R"("})"}});
        // Kept so that a test can compare an installed file with the bytes served. Serving the
        // same version id again replaces the entry.
        jars_[version_id] = jar;
        const std::string path = "/files/" + version_id + "/" + filename;
        web_.answer(path, test_kit::Answer::json(jar));
        ResolvedVersion v;
        v.version_id = version_id;
        v.version_number = "v-" + version_id;
        v.filename = filename;
        v.url = web_.base() + path;
        // Taken from the very bytes that are served, so the hash check passes unless a test spoils
        // it.
        v.sha1 = test_kit::sha1_hex(jar);
        v.game_versions = {"1.20.1"};
        v.loaders = {"fabric"};
        v.dependencies = std::move(deps);
        return v;
    }

    // Writes a version the way the Modrinth API answers it, so the installer has to parse it
    // again. Values are put in without JSON escaping, so ids and names must not contain quotes or
    // backslashes.
    static std::string api_version_json(const ResolvedVersion& v) {
        std::string deps;
        for (const auto& d : v.dependencies) {
            if (!deps.empty()) deps += ",";
            // A missing version id becomes null, but a missing project id becomes an empty text. A
            // dependency is either "required" or "optional" here; no other type can be written.
            deps += fmt::format(R"({{"project_id":"{}","version_id":{},"dependency_type":"{}"}})",
                                d.project_id.value_or(""),
                                d.version_id ? "\"" + *d.version_id + "\"" : "null",
                                d.required ? "required" : "optional");
        }
        return fmt::format(
            R"({{"id":"{}","version_number":"{}","game_versions":["1.20.1"],"loaders":["fabric"],)"
            R"("files":[{{"url":"{}","filename":"{}","primary":true,"hashes":{{"sha1":"{}"}}}}],)"
            R"("dependencies":[{}]}})",
            v.version_id, v.version_number, v.url, v.filename, v.sha1.value_or(""), deps);
    }

    // The project's newest version, as the version list for the instance answers it.
    void serve_latest(const std::string& project, const ResolvedVersion& v) {
        // The list holds exactly one version, so that one is also the newest.
        web_.answer("/mr/v2/project/" + project + "/version",
                    test_kit::Answer::json("[" + api_version_json(v) + "]"));
    }
    // Gives a project its title, description and icon. Tests that leave this out see the installed
    // content named after its file instead.
    void serve_project(const std::string& project, const std::string& title) {
        web_.answer("/mr/v2/project/" + project,
                    test_kit::Answer::json(fmt::format(
                        R"({{"id":"{}","slug":"{}","title":"{}","description":"About {}",)"
                        R"("body":"","icon_url":"https://icons.example/{}.png","downloads":1}})",
                        project, project, title, title, project)));
    }

    // packwiz.json records what the modpack manages. It lies in the instance folder, beside the
    // game folder and not inside it.
    void write_manifest(const std::vector<packwiz::ManagedMod>& mods) {
        packwiz::Manifest manifest;
        manifest.mods = mods;
        test_kit::write_file(instance_folder() / "packwiz.json", packwiz::manifest_text(manifest));
    }

    // Every file of the instance folder but its records, relative to the game folder.
    std::set<std::string> files() const {
        // Lists everything on disk, so a leftover temporary file or a jar in the wrong folder also
        // makes a comparison fail.
        std::set<std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(instance_folder())) {
            if (!entry.is_regular_file()) continue;
            const std::string name = entry.path().filename().string();
            // The records are left out only directly in the instance folder; a file of the same
            // name further down would still be listed.
            if (entry.path().parent_path() == instance_folder() &&
                (name == "instance.json" || name == "user_content.json" || name == "packwiz.json"))
                continue;
            // A file beside the game folder comes out as "../outside.jar". The path is worked out
            // from the text alone, so this also works while the game folder does not exist.
            out.insert(entry.path().lexically_relative(game()).generic_string());
        }
        return out;
    }

    // Keeps the order of the stored records, so a test can see that a new record goes to the end.
    std::vector<std::string> record_paths() const {
        std::vector<std::string> out;
        for (const auto& item : load_user_content(context_)) out.push_back(item.path);
        return out;
    }

    // Installs with the defaults that most tests want: project "P" from Modrinth as a mod, with
    // the modpack's copy disabled. It passes an empty stop token and no progress callback, so
    // tests about cancelling call install_content_file directly.
    CoreResult<InstalledContent> install(const ResolvedVersion& v, std::string_view type = "mod",
                                         bool disable = true, std::string_view source = "modrinth",
                                         const std::string& project = "P") {
        return install_content_file(context_, platform::load_endpoints(data_),
                                    modplatform::requested_source(std::string(source)), project,
                                    type, v, disable, {}, {});
    }

    test_kit::ScriptedServer web_;
    testing::RecordingPacer pacer_;
    CoreContext core_;
    InstanceContext context_;
    // The served jar bytes by version id.
    std::map<std::string, std::string> jars_;
};

// A record of an earlier install. Its version "old" matches no version served in these tests, so
// the project id is what ties it to a new install.
UserItem modrinth_item(const std::string& project, const std::string& path) {
    UserItem item;
    item.name = project;
    item.filename = fs::path(path).filename().string();
    item.path = path;
    item.category = "mods";
    item.source = "modrinth";
    item.modrinth_id = project;
    item.modrinth_version = "old";
    return item;
}

// A record without a source or project id, so an install can match it only by its path.
UserItem local_item(const std::string& path) {
    UserItem item;
    item.name = "local";
    item.filename = fs::path(path).filename().string();
    item.path = path;
    item.category = "mods";
    return item;
}

// An entry of the modpack's manifest. It ties a jar to a Modrinth project, which is how the
// installer finds the pack's own copy of what is being installed.
packwiz::ManagedMod managed(const std::string& path, const std::string& modrinth_id) {
    packwiz::ManagedMod mod;
    mod.name = "pack mod";
    mod.filename = fs::path(path).filename().string();
    mod.path = path;
    mod.side = "both";
    mod.category = "mods";
    mod.source = "modrinth";
    mod.modrinth_id = modrinth_id;
    return mod;
}

// One state before an install of p-2.jar for project "P", and the state expected after it.
struct PlacementCase {
    std::string what;
    std::vector<std::string> files_before;  // relative to the game folder
    std::vector<UserItem> items_before;
    std::vector<packwiz::ManagedMod> managed_mods;
    std::string project_type;
    // Whether the modpack's own copy of the project is to be disabled, which renames it to end in
    // ".disabled".
    bool disable_managed;
    std::set<std::string> files_after;
    // A list and not a set, because the order of the records is checked as well.
    std::vector<std::string> records_after;
};

TEST_F(ContentInstaller, PlacesTheFileAndLeavesOneRecordOfTheProject) {
    // Two rows need care. When the old record already has the path mods/p-2.jar, there is no older
    // file to take away, so its ".disabled" twin stays. When a stored path leads out of the game
    // folder, the files it points to are neither deleted nor renamed, although the project's
    // record is still replaced by the new one.
    const std::vector<PlacementCase> cases = {
        {"an older file of the project goes with its record",
         {"mods/p-1.jar", "mods/o.jar"},
         {modrinth_item("P", "mods/p-1.jar"), modrinth_item("O", "mods/o.jar")},
         {},
         "mod",
         true,
         {"mods/o.jar", "mods/p-2.jar"},
         {"mods/o.jar", "mods/p-2.jar"}},
        {"a disabled older file goes too",
         {"mods/p-1.jar.disabled"},
         {modrinth_item("P", "mods/p-1.jar")},
         {},
         "mod",
         true,
         {"mods/p-2.jar"},
         {"mods/p-2.jar"}},
        {"the same name: the disabled twin stays",
         {"mods/p-2.jar.disabled"},
         {modrinth_item("P", "mods/p-2.jar")},
         {},
         "mod",
         true,
         {"mods/p-2.jar", "mods/p-2.jar.disabled"},
         {"mods/p-2.jar"}},
        {"a local file of that name is overwritten and its record replaced",
         {"mods/p-2.jar"},
         {local_item("mods/p-2.jar"), local_item("mods/l.jar")},
         {},
         "mod",
         true,
         {"mods/p-2.jar"},
         {"mods/l.jar", "mods/p-2.jar"}},
        {"the modpack's copy is disabled",
         {"mods/pack-p.jar"},
         {},
         {managed("mods/pack-p.jar", "P")},
         "mod",
         true,
         {"mods/pack-p.jar.disabled", "mods/p-2.jar"},
         {"mods/p-2.jar"}},
        {"the modpack's copy stays without the flag",
         {"mods/pack-p.jar"},
         {},
         {managed("mods/pack-p.jar", "P")},
         "mod",
         false,
         {"mods/pack-p.jar", "mods/p-2.jar"},
         {"mods/p-2.jar"}},
        {"a stored path outside the game folder names no file",
         {"../outside.jar", "../outside.jar.disabled"},
         {modrinth_item("P", "../outside.jar")},
         {managed("../outside.jar", "P")},
         "mod",
         true,
         {"../outside.jar", "../outside.jar.disabled", "mods/p-2.jar"},
         {"mods/p-2.jar"}},
        {"a datapack goes to mods",
         {},
         {},
         {},
         "datapack",
         true,
         {"mods/p-2.jar"},
         {"mods/p-2.jar"}},
        {"a resource pack",
         {},
         {},
         {},
         "resourcepack",
         true,
         {"resourcepacks/p-2.jar"},
         {"resourcepacks/p-2.jar"}},
        {"a shader pack",
         {},
         {},
         {},
         "shader",
         true,
         {"shaderpacks/p-2.jar"},
         {"shaderpacks/p-2.jar"}},
    };
    // Served once for all rows; only the state on disk changes between them.
    const ResolvedVersion v2 = serve_version("v2", "p-2.jar");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the row before left behind. The files named outside.jar lie beside the game
        // folder, so removing that folder does not reach them. Removing a file that does not exist
        // is no error.
        fs::remove_all(game());
        fs::remove(instance_folder() / "packwiz.json");
        fs::remove(instance_folder() / "outside.jar");
        fs::remove(instance_folder() / "outside.jar.disabled");
        // The old text differs from the jar, so the content check below can tell an overwritten
        // file from one left alone.
        for (const auto& f : c.files_before) test_kit::write_file(game() / f, "old " + f);
        // Written for every row, also with an empty list, so no record of the previous row
        // survives.
        ASSERT_TRUE(save_user_content(context_, c.items_before));
        if (!c.managed_mods.empty()) write_manifest(c.managed_mods);
        // Disabling the pack's copy renames the jar only. The manifest must read the same after
        // the install, and this is the text to compare with.
        const std::string manifest_before = test_kit::contents(instance_folder() / "packwiz.json");

        auto row = install(v2, c.project_type, c.disable_managed);
        ASSERT_TRUE(row) << row.error().message();
        EXPECT_EQ(files(), c.files_after);
        EXPECT_EQ(record_paths(), c.records_after);
        // The path in the returned row is relative to the game folder and has to lead to the new
        // bytes.
        EXPECT_EQ(test_kit::contents(game() / row->path), jars_["v2"]);
        EXPECT_EQ(test_kit::contents(instance_folder() / "packwiz.json"), manifest_before);
    }
}

TEST_F(ContentInstaller, RowAndRecordCarryTheProjectAndItsIds) {
    // Without this answer the row would have no title, description or icon, and its name would be
    // the file name.
    serve_project("P", "Pretty Mod");
    auto row = install(serve_version("v2", "p-2.jar"));
    ASSERT_TRUE(row) << row.error().message();
    // The values are given by position, so the order must follow the fields of InstalledContent.
    // The project's title appears twice, as the display name and as the title itself.
    InstalledContent want{"Pretty Mod",
                          "p-2.jar",
                          "mods/p-2.jar",
                          "client",
                          "mods",
                          true,
                          false,
                          "modrinth",
                          "P",
                          "v2",
                          "v-v2",
                          "Pretty Mod",
                          "About Pretty Mod",
                          "https://icons.example/P.png"};
    EXPECT_EQ(*row, want);
    // Reads the record back from disk, so this checks what was stored and not just what the call
    // returned.
    auto items = load_user_content(context_);
    ASSERT_EQ(items.size(), 1u);
    UserItem record{"Pretty Mod",
                    "p-2.jar",
                    "mods/p-2.jar",
                    "mods",
                    "P",
                    "v2",
                    "modrinth",
                    std::nullopt,
                    std::nullopt,
                    "v-v2",
                    "Pretty Mod",
                    "About Pretty Mod",
                    "https://icons.example/P.png"};
    EXPECT_EQ(items[0], record);
}

TEST_F(ContentInstaller, CurseforgeIdsAreDecimalOrNullAndAMissingProjectLeavesTheFileName) {
    struct Case {
        std::string project;
        std::string file_id;
        std::optional<std::int64_t> curseforge_id;
        std::optional<std::int64_t> curseforge_file;
    };
    // Both rounds install under the name cf.jar. The second replaces the record of the first
    // because the path is the same, although the project is another one, so a single record is
    // expected each time.
    for (const Case& c :
         {Case{"238222", "4711", 238222, 4711}, Case{"abc", "x1", std::nullopt, std::nullopt}}) {
        SCOPED_TRACE(c.project);
        // No CurseForge project is scripted, so its lookup fails. The install must still succeed,
        // with the file name as the name and no title, description or icon.
        auto row =
            install(serve_version(c.file_id, "cf.jar"), "mod", true, "curseforge", c.project);
        ASSERT_TRUE(row) << row.error().message();
        EXPECT_EQ(row->name, "cf.jar");
        EXPECT_EQ(row->project_id, c.project);
        EXPECT_EQ(row->source, "curseforge");
        EXPECT_FALSE(row->title || row->description || row->icon_url);
        auto items = load_user_content(context_);
        ASSERT_EQ(items.size(), 1u);
        // "238222" is stored as a number. "abc" is no decimal number, so the field stays empty
        // instead of failing the install, while the row above still carries the id as text.
        EXPECT_EQ(items[0].curseforge_id, c.curseforge_id);
        EXPECT_EQ(items[0].curseforge_file, c.curseforge_file);
        // A CurseForge install leaves the Modrinth ids empty, so the record cannot be taken for a
        // Modrinth project.
        EXPECT_FALSE(items[0].modrinth_id || items[0].modrinth_version);
        EXPECT_EQ(items[0].source, "curseforge");
    }
}

TEST_F(ContentInstaller, RefusedDownloadsWriteNothing) {
    struct Case {
        std::string what;
        // Spoils one thing in an otherwise good version, so the error can have only that cause. It
        // is a std::function because one case captures the fixture to build an address.
        std::function<void(ResolvedVersion&)> spoil;
        std::string error_start;
    };
    // In the SHA-512 case the correct SHA-1 stays in place, so an installer that looked at the
    // SHA-1 alone would accept the file. The NUL name is given with its length, 6, because a plain
    // literal would end at the NUL and leave just "x".
    const std::vector<Case> cases = {
        {"hash mismatch", [](ResolvedVersion& v) { v.sha1 = std::string(40, '0'); },
         "modpack error: Downloaded file failed hash verification"},
        {"a SHA-512 is checked before the SHA-1",
         [](ResolvedVersion& v) { v.sha512 = std::string(128, 'a'); },
         "modpack error: Downloaded file failed hash verification"},
        {"empty name", [](ResolvedVersion& v) { v.filename = ""; },
         "modpack error: invalid content file name"},
        {"dot", [](ResolvedVersion& v) { v.filename = "."; },
         "modpack error: invalid content file name"},
        {"dot dot", [](ResolvedVersion& v) { v.filename = ".."; },
         "modpack error: invalid content file name"},
        {"slash", [](ResolvedVersion& v) { v.filename = "../x.jar"; },
         "modpack error: invalid content file name"},
        {"backslash", [](ResolvedVersion& v) { v.filename = "a\\x.jar"; },
         "modpack error: invalid content file name"},
        {"NUL", [](ResolvedVersion& v) { v.filename = std::string("x\0.jar", 6); },
         "modpack error: invalid content file name"},
        {"missing file", [this](ResolvedVersion& v) { v.url = web_.base() + "/files/none.jar"; },
         "modpack error: network error: download -> 404"},
    };
    // The modpack has its own copy of the same project and the flag to disable it is on. A refused
    // download must leave that copy enabled, which shows that the checks come before any change to
    // the folder.
    write_manifest({managed("mods/pack-p.jar", "P")});
    test_kit::write_file(game() / "mods/pack-p.jar", "pack");
    const ResolvedVersion good = serve_version("v2", "p-2.jar");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Works on a copy, so the damage of one case does not reach the next.
        ResolvedVersion v = good;
        c.spoil(v);
        auto row = install(v);
        ASSERT_FALSE(row);
        // rfind with position 0 tests whether the message starts with the text; whatever follows
        // it is left open.
        EXPECT_EQ(row.error().message().rfind(c.error_start, 0), 0u) << row.error().message();
        EXPECT_EQ(files(), std::set<std::string>{"mods/pack-p.jar"});
        // The file must not even be created, not merely stay without records.
        EXPECT_FALSE(fs::exists(instance_folder() / "user_content.json"));
    }
}

TEST_F(ContentInstaller, AFolderThatCannotBeMadeIsNamed) {
    // A plain file with the folder's name makes creating the folder fail.
    test_kit::write_file(game() / "mods", "a file where the folder goes");
    auto row = install(serve_version("v2", "p-2.jar"));
    ASSERT_FALSE(row);
    // Only the start is compared, because the reason after it comes from the system and differs
    // between platforms.
    EXPECT_EQ(row.error().message().rfind("i/o error on " + (game() / "mods").string() + ": ", 0),
              0u)
        << row.error().message();
}

TEST_F(ContentInstaller, ACancelOnceTheBytesAreInWritesNothing) {
    // Calls the installer directly, because this test needs its own stop token and progress
    // callback.
    runtime::StopSource stop;
    auto row = install_content_file(context_, platform::load_endpoints(data_),
                                    modplatform::requested_source("modrinth"), "P", "mod",
                                    serve_version("v2", "p-2.jar"), true, stop.get_token(),
                                    [&](const runtime::Progress& p) {
                                        // A report with a total of 0 is passed over; otherwise one
                                        // with 0 of 0 bytes would cancel too early. The stop is
                                        // requested when the last byte is reported, so the
                                        // installer has to look at the token again between the
                                        // download and the first write.
                                        if (p.total != 0 && p.current == p.total)
                                            stop.request_stop();
                                    });
    ASSERT_FALSE(row);
    EXPECT_TRUE(row.error().is(CoreError::Kind::Cancelled));
    EXPECT_TRUE(files().empty());
    // Neither jar nor record may exist, so the cancel counts before both.
    EXPECT_FALSE(fs::exists(instance_folder() / "user_content.json"));
}

// Each install reads user_content.json, adds a record and writes the file back. If two of them
// overlapped, the later write would lose the other's record.
TEST_F(ContentInstaller, ParallelInstallsKeepEveryRecord) {
    constexpr int kInstalls = 8;
    // All versions are served before a thread starts, because serve_version changes jars_, which
    // has no lock.
    std::vector<ResolvedVersion> versions;
    for (int i = 0; i < kInstalls; ++i)
        versions.push_back(serve_version(fmt::format("v{}", i), fmt::format("m{}.jar", i)));
    std::vector<std::thread> threads;
    // Counted by all threads at once, hence atomic; the check itself runs on the main thread after
    // the joins.
    std::atomic<int> failures = 0;
    for (int i = 0; i < kInstalls; ++i)
        threads.emplace_back([&, i] {
            // Each thread installs its own project under its own file name, so no install has a
            // reason to replace the record of another.
            if (!install(versions[i], "mod", true, "modrinth", fmt::format("P{}", i))) ++failures;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures, 0);
    // The threads finish in no fixed order, so the records are compared as a set.
    std::set<std::string> recorded;
    for (const auto& p : record_paths()) recorded.insert(p);
    // Equal sets mean that no jar lacks a record and no record lacks its jar.
    EXPECT_EQ(recorded, files());
    EXPECT_EQ(recorded.size(), static_cast<std::size_t>(kInstalls));
}

// Adds the walk over a version's dependencies to the installer tests. The walk installs what the
// root needs but not the root itself, so a test that wants the root on disk installs it first.
class ContentDependencyWalk : public ContentInstaller {
protected:
    // A required dependency. Without a version the walk has to ask for the project's newest one;
    // with a version it can fetch exactly that one.
    static VersionDep required(const std::string& project,
                               std::optional<std::string> version = std::nullopt) {
        return {project, std::move(version), true};
    }

    // `stop_when` is looked at on every progress report.
    CoreResult<std::vector<std::string>> walk(const ResolvedVersion& root,
                                              const std::function<bool()>& stop_when = {}) {
        // The stop source belongs to this one walk. An empty stop_when means the walk is never
        // cancelled; otherwise a request made in the callback reaches the walk through the token.
        runtime::StopSource stop;
        return install_content_dependencies(context_, platform::load_endpoints(data_),
                                            modplatform::requested_source("modrinth"), root, {},
                                            stop.get_token(), [&](const runtime::Progress&) {
                                                if (stop_when && stop_when()) stop.request_stop();
                                            });
    }
};

TEST_F(ContentDependencyWalk, InstallsWhatIsMissingAndSkipsWhatIsThere) {
    // X is installed in another version, Y is the modpack's, W is optional, Z is named by version.
    ASSERT_TRUE(save_user_content(context_, {modrinth_item("X", "mods/x-old.jar")}));
    test_kit::write_file(game() / "mods/x-old.jar", "x");
    // The manifest names mods/y.jar but no such file is written, so Y counts as present by its
    // manifest entry and not by a file on disk.
    write_manifest({managed("mods/y.jar", "Y")});
    // X, Y and W could all be resolved and downloaded. If the walk tried one of them by mistake,
    // it would succeed and show up in the files below.
    serve_latest("X", serve_version("x2", "x.jar"));
    serve_latest("Y", serve_version("y2", "y.jar"));
    serve_latest("W", serve_version("w2", "w.jar"));
    const ResolvedVersion z = serve_version("z7", "z.jar");
    // The version is served under its own id and the list of Z's versions is not scripted, so Z
    // can be installed only by the id that the dependency names.
    web_.answer("/mr/v2/version/z7", test_kit::Answer::json(api_version_json(z)));
    serve_project("Z", "Zed");
    // The entry that has only the version id "v9" names no project and is passed over without an
    // error. Z is listed twice: the first entry installs it, and the second finds it already
    // there.
    ResolvedVersion root = serve_version("r1", "root.jar",
                                         {required("X"),
                                          required("Y"),
                                          {"W", std::nullopt, false},
                                          {std::nullopt, std::string("v9"), true},
                                          required("Z", "z7"),
                                          required("Z")});

    auto names = walk(root);
    ASSERT_TRUE(names) << names.error().message();
    // The names returned are those of newly installed content, with the project's title where it
    // is known. What was skipped is not reported.
    EXPECT_EQ(*names, std::vector<std::string>{"Zed"});
    // The old jar of X stays as it is: a dependency that is present in another version is not
    // updated. The root's own jar is missing because the walk does not install it.
    EXPECT_EQ(files(), (std::set<std::string>{"mods/x-old.jar", "mods/z.jar"}));
    EXPECT_EQ(record_paths(), (std::vector<std::string>{"mods/x-old.jar", "mods/z.jar"}));
    // The second entry for Z names no version, yet the list of versions is not asked for. The
    // check for presence therefore comes before the lookup.
    EXPECT_EQ(web_.count("/mr/v2/project/Z/version"), 0);
    EXPECT_EQ(web_.count("/files/x2/x.jar") + web_.count("/files/y2/y.jar") +
                  web_.count("/files/w2/w.jar"),
              0);
}

// A needs B and B needs A. The walk ends because A already has a record when B's dependencies are
// looked at.
TEST_F(ContentDependencyWalk, ACycleEndsAtTheInstalledRoot) {
    const ResolvedVersion a = serve_version("a1", "a.jar", {required("B")});
    serve_latest("A", a);
    serve_latest("B", serve_version("b1", "b.jar", {required("A")}));
    // The root has to be installed under its own project id first. The walk receives only a
    // version, which does not say that it belongs to project "A".
    ASSERT_TRUE(install(a, "mod", true, "modrinth", "A"));
    auto names = walk(a);
    ASSERT_TRUE(names) << names.error().message();
    // No project answer is scripted for B, so its file name stands in for the title.
    EXPECT_EQ(*names, std::vector<std::string>{"b.jar"});
    // The one download is that of the install above; the walk did not fetch the root again.
    EXPECT_EQ(web_.count("/files/a1/a.jar"), 1);
}

TEST_F(ContentDependencyWalk, FiveLevelsDeepAndNoFurther) {
    // Builds a chain in which L1 needs L2 and so on up to L6, which needs nothing. L6 is served
    // like the others, so only the depth limit can keep it out.
    for (int level = 1; level <= 6; ++level) {
        const std::string id = fmt::format("L{}", level);
        std::vector<VersionDep> deps;
        if (level < 6) deps.push_back(required(fmt::format("L{}", level + 1)));
        serve_latest(id, serve_version(id + "v", id + ".jar", deps));
    }
    auto names = walk(serve_version("root", "root.jar", {required("L1")}));
    ASSERT_TRUE(names) << names.error().message();
    // The root's own dependency is level one, so L5 is the last one installed. L5 still names L6,
    // but the walk ends there without an error, and the names come in the order of the chain.
    EXPECT_EQ(*names, (std::vector<std::string>{"L1.jar", "L2.jar", "L3.jar", "L4.jar", "L5.jar"}));
    EXPECT_EQ(web_.count("/files/L6v/L6.jar"), 0);
}

TEST_F(ContentDependencyWalk, ACancelDuringADependencyKeepsWhatCameBefore) {
    // D1 comes before D2 in the list, and the walk handles them in that order, so D1 is finished
    // when the cancel arrives.
    const ResolvedVersion root = serve_version("r1", "root.jar", {required("D1"), required("D2")});
    serve_latest("D1", serve_version("d1", "d1.jar"));
    serve_latest("D2", serve_version("d2", "d2.jar"));
    ASSERT_TRUE(install(root, "mod", true, "modrinth", "R"));
    // The user cancels once the second dependency's download has begun.
    auto names = walk(root, [this] { return web_.count("/files/d2/d2.jar") > 0; });
    // A cancelled walk returns an error and no names, even though D1 was installed on the way.
    ASSERT_FALSE(names);
    EXPECT_EQ(names.error().message(), "the operation was cancelled");
    // D1 is not rolled back, while D2 leaves neither a file nor a record, so disk and records
    // still agree after the cancel.
    EXPECT_EQ(files(), (std::set<std::string>{"mods/root.jar", "mods/d1.jar"}));
    EXPECT_EQ(record_paths(), (std::vector<std::string>{"mods/root.jar", "mods/d1.jar"}));
}

}  // namespace
}  // namespace vexora
