// Datapacks of a world: the index file, the listing, switching and removal on real folders, and
// installs against a scripted Modrinth and CurseForge on 127.0.0.1.
#include "vexora-core/world/datapacks.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/endpoints.hpp"
#include "test_kit/digests.hpp"
#include "test_kit/files.hpp"
#include "test_kit/scripted_server.hpp"
#include "test_kit/stopped.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/settings/store.hpp"
#include "vexora-core/testing/temp_home.hpp"
#include "vexora-core/world/datapack_index.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using test_kit::Answer;

constexpr const char* kInstance = "inst";
constexpr const char* kWorld = "My World";

// A Modrinth record in which only the project, file name and title vary; the version is "v"
// throughout and the last two optional fields stay absent.
TrackedDatapack tracked(std::string project, std::string filename,
                        std::optional<std::string> title = std::nullopt) {
    return TrackedDatapack{"modrinth",       std::move(project), "v",         std::move(filename),
                           std::move(title), std::nullopt,       std::nullopt};
}

// --- datapacks.json --------------------------------------------------------------------------

TEST(DatapackIndexFile, ReadsLenientlyAndWritesOnlyKnownKeys) {
    test_kit::TempDir dir;
    const fs::path file = dir.path() / "sub" / "datapacks.json";
    // The folder "sub" does not exist yet: loading must give an empty index, and the save that
    // follows must create the folder itself.
    EXPECT_EQ(load_datapack_index(file), DatapackIndex{});
    ASSERT_TRUE(save_datapack_index(file, {}));
    EXPECT_EQ(test_kit::contents(file), "{\n  \"worlds\": {}\n}");

    struct Case {
        const char* text;
        bool empty;
    };
    // The first text loads although it has no version_id. The others are, in order, a missing
    // closing brace, a record without project_id, a project_id that is a number, text after the
    // end of the document, and an object without worlds. A single bad record empties the whole
    // index, not just its own world.
    const Case cases[] = {
        {R"({"worlds":{"w":[{"source":"modrinth","project_id":"p","filename":"a.zip"}]}})", false},
        {R"({"worlds":{"w":[{"source":"modrinth","project_id":"p","filename":"a.zip"}]})", true},
        {R"({"worlds":{"w":[{"source":"modrinth","filename":"a.zip"}]}})", true},
        {R"({"worlds":{"w":[{"source":"modrinth","project_id":7,"filename":"a.zip"}]}})", true},
        {R"({"worlds":{}} x)", true},
        {R"({})", true},
    };
    for (const auto& c : cases) {
        test_kit::write_file(file, c.text);
        EXPECT_EQ(load_datapack_index(file).worlds.empty(), c.empty) << c.text;
    }

    test_kit::write_file(
        file, R"({"other":1,"worlds":{"w":[{"source":"modrinth","project_id":"p",)"
              R"("filename":"a.zip","title":null,"extra":true,"icon_url":"i"}],"e":[]}})");
    // The text just written holds two unknown keys ("other" and "extra"), a null title and no
    // version_id, to show what a load followed by a save keeps.
    const DatapackIndex index = load_datapack_index(file);
    ASSERT_EQ(index.worlds.at("w").size(), 1u);
    EXPECT_EQ(index.worlds.at("w")[0].version_id, "");
    ASSERT_TRUE(save_datapack_index(file, index));
    // The unknown keys and the null title are gone, the absent version_id is written as an empty
    // string, and the worlds come out in key order: "e" before "w", although the input had them
    // the other way round. A world with no records is kept.
    EXPECT_EQ(test_kit::contents(file),
              "{\n  \"worlds\": {\n    \"e\": [],\n    \"w\": [\n      {\n"
              "        \"source\": \"modrinth\",\n        \"project_id\": \"p\",\n"
              "        \"version_id\": \"\",\n        \"filename\": \"a.zip\",\n"
              "        \"icon_url\": \"i\"\n      }\n    ]\n  }\n}");
}

// --- a world on disk -------------------------------------------------------------------------

class WorldDatapacks : public testing::TempHome {
protected:
    // The base class runs first, because data_ belongs to it and is copied into the core here.
    void SetUp() override {
        TempHome::SetUp();
        core_.data_dir = data_;
        // The pacer gets the real clock but a wait that returns at once, so pacing never slows a
        // test down.
        core_.curseforge_pacer = std::make_shared<modplatform::CurseforgePacer>(
            &std::chrono::steady_clock::now, [](std::chrono::milliseconds) {});
    }
    // The folder layout is spelled out by hand instead of being asked of the library, so a change
    // of layout there shows up as failing tests.
    fs::path saves() const { return data_ / "instances" / kInstance / "minecraft" / "saves"; }
    fs::path packs(const std::string& world = kWorld) const {
        return saves() / world / "datapacks";
    }
    fs::path index_file() const { return data_ / "instances" / kInstance / "datapacks.json"; }
    // The default content is three bytes long, which the size check in the listing test relies on.
    void put(const std::string& name, const std::string& bytes = "zip") {
        test_kit::write_file(packs() / name, bytes);
    }
    // Replaces the whole index file, so records of other worlds are lost; a test that needs two
    // worlds builds its index itself. A failed assertion here leaves only this helper, and the
    // calling test goes on.
    void write_index(std::vector<TrackedDatapack> records, const std::string& world = kWorld) {
        DatapackIndex index;
        index.worlds[world] = std::move(records);
        ASSERT_TRUE(save_datapack_index(index_file(), index));
    }
    // Gives an empty list both for a world that is not in the index and for one with no records; a
    // test that must tell them apart loads the index itself.
    std::vector<TrackedDatapack> records(const std::string& world = kWorld) const {
        auto index = load_datapack_index(index_file());
        auto found = index.worlds.find(world);
        return found == index.worlds.end() ? std::vector<TrackedDatapack>{} : found->second;
    }
    // With the error code a missing datapacks folder gives an empty set instead of an exception.
    // Returning a set makes comparisons independent of the directory's own order.
    std::set<std::string> names(const std::string& world = kWorld) const {
        std::set<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(packs(world), ec))
            out.insert(e.path().filename().string());
        return out;
    }

    CoreContext core_;
};

TEST_F(WorldDatapacks, ListingNamesMatchesAndSorts) {
    struct Row {
        std::string filename, name;
        bool enabled;
        std::optional<std::string> project;
    };
    // The same pack in its enabled and disabled forms gives two separate rows with equal names.
    put("Cool_Pack-Two.zip");
    put("Cool_Pack-Two.zip.disabled");
    // Repeated endings all come off: "x.zip.zip.disabled.disabled" loses both ".disabled", then
    // both ".zip", and is shown as "x".
    put("x.zip.zip.disabled.disabled");
    // Dashes are shown as spaces, which would leave this name blank, so the full file name is
    // expected instead.
    put("--.zip");
    put("beta.zip.disabled");  // recorded without ".disabled"
    put("untitled.zip");       // recorded with an empty title
    put(".hidden.zip");
    test_kit::write_file(packs() / "Folder Pack" / "data" / "a.json", "12345");
    test_kit::write_file(packs() / "Folder Pack" / "pack.mcmeta", "123");
    // Two records name beta.zip; the first one must win, so neither "shadowed" nor project "b2"
    // may appear in the listing.
    write_index({tracked("b", "beta.zip", "beta"), tracked("u", "untitled.zip", ""),
                 tracked("b2", "beta.zip", "shadowed")});

    const auto rows = list_datapacks(data_, kInstance, kWorld);
    std::vector<Row> got;
    for (const auto& r : rows) got.push_back({r.filename, r.name, r.enabled, r.project_id});
    std::map<std::string, Row> by_file;
    for (const auto& r : got) by_file[r.filename] = r;
    // Eight entries were made on disk; the one missing from the rows is .hidden.zip, whose name
    // starts with a dot.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(by_file["Cool_Pack-Two.zip"].name, "Cool Pack Two");
    EXPECT_EQ(by_file["Cool_Pack-Two.zip.disabled"].name, "Cool Pack Two");
    EXPECT_FALSE(by_file["Cool_Pack-Two.zip.disabled"].enabled);
    EXPECT_EQ(by_file["x.zip.zip.disabled.disabled"].name, "x");
    EXPECT_EQ(by_file["--.zip"].name, "--.zip");
    EXPECT_EQ(by_file["beta.zip.disabled"].name, "beta");
    EXPECT_EQ(by_file["beta.zip.disabled"].project, "b");
    // A recorded title is used even when it is empty; the name is not derived from the file name
    // in that case.
    EXPECT_EQ(by_file["untitled.zip"].name, "");
    EXPECT_EQ(by_file["untitled.zip"].project, "u");
    for (const auto& r : rows) {
        if (r.filename == "Folder Pack") {
            EXPECT_TRUE(r.is_dir);
            // A folder's size is the sum of the files below it at any depth: 5 bytes in
            // data/a.json and 3 in pack.mcmeta.
            EXPECT_EQ(r.size_bytes, 8u);
            EXPECT_FALSE(r.source.has_value());
        }
        if (r.filename == "--.zip") {
            EXPECT_EQ(r.size_bytes, 3u);
        }
    }
    // Lower-cased byte order; "" first.
    std::vector<std::string> order;
    for (const auto& r : rows) order.push_back(r.name);
    // A dash sorts before letters, so "--.zip" follows the empty name. Compared without lowering
    // the case, "Cool Pack Two" would come before "beta".
    EXPECT_EQ(order, (std::vector<std::string>{"", "--.zip", "beta", "Cool Pack Two",
                                               "Cool Pack Two", "Folder Pack", "x"}));

    // A world name that climbs out of the saves folder, a world that does not exist and an
    // unusable instance id give an empty listing, not an error.
    EXPECT_TRUE(list_datapacks(data_, kInstance, "../My World").empty());
    EXPECT_TRUE(list_datapacks(data_, kInstance, "missing").empty());
    EXPECT_TRUE(list_datapacks(data_, "..", kWorld).empty());
}

TEST_F(WorldDatapacks, SortIsStableOverEqualLowerCasedNames) {
    // The listing's order decides between Alpha and alpha: make both orders visible by names
    // the stable sort must keep, and check only the relative order of equal keys.
    put("beta.zip");
    // These two names are equal once lowered, so only the order in which the directory lists them
    // can decide which row comes first.
    put("Alpha.zip");
    put("alpha.zip");
    std::vector<std::string> listed;
    // Takes the directory's own order as the expected one, since it is up to the file system and
    // cannot be written into the test.
    for (const auto& e : fs::directory_iterator(packs())) {
        const auto n = e.path().filename().string();
        // Cuts "Alpha.zip" to "Alpha", the name that the listing shows, so the two vectors can be
        // compared directly.
        if (n != "beta.zip") listed.push_back(n.substr(0, 5));
    }
    std::vector<std::string> got;
    for (const auto& r : list_datapacks(data_, kInstance, kWorld)) got.push_back(r.name);
    EXPECT_EQ(got, (std::vector<std::string>{listed[0], listed[1], "beta"}));
}

TEST_F(WorldDatapacks, EnablingAndDisablingRenameFilesAndFolders) {
    fs::create_directories(packs() / "MyPack");
    put("x.zip.disabled.disabled");
    struct Case {
        std::string filename;
        bool enabled;
        std::set<std::string> after;
    };
    // The cases run in this order on one folder, and each starts from what the one before left.
    // Asking for the state that an entry already has changes nothing, enabling takes off every
    // ".disabled" at once (x.zip.disabled.disabled becomes x.zip), and a file that does not exist
    // counts as success.
    const Case cases[] = {
        {"MyPack", false, {"MyPack.disabled", "x.zip.disabled.disabled"}},
        {"MyPack.disabled", false, {"MyPack.disabled", "x.zip.disabled.disabled"}},
        {"MyPack.disabled", true, {"MyPack", "x.zip.disabled.disabled"}},
        {"MyPack", true, {"MyPack", "x.zip.disabled.disabled"}},
        {"x.zip.disabled.disabled", true, {"MyPack", "x.zip"}},
        {"absent.zip", false, {"MyPack", "x.zip"}},
        {"absent.zip.disabled", true, {"MyPack", "x.zip"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(set_datapack_enabled(data_, kInstance, kWorld, c.filename, c.enabled))
            << c.filename;
        EXPECT_EQ(names(), c.after) << c.filename << " " << c.enabled;
    }
    // In each pair either the world or the file name is unusable: a parent step, either kind of
    // slash, or an empty world. Both arguments are refused with the same message.
    for (const auto& [world, file] :
         std::vector<std::pair<std::string, std::string>>{{"../other", "MyPack"},
                                                          {kWorld, "a/b.zip"},
                                                          {kWorld, "a\\b"},
                                                          {kWorld, ".."},
                                                          {"", "x"}}) {
        auto r = set_datapack_enabled(data_, kInstance, world, file, false);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().message(), "modpack error: invalid datapack name");
    }
    // The folder is as the last case left it, so none of the refused calls renamed anything.
    EXPECT_EQ(names(), (std::set<std::string>{"MyPack", "x.zip"}));
    // With usable names the instance id is what fails, and the error then names the instance
    // instead.
    auto bad_id = set_datapack_enabled(data_, "a/b", kWorld, "MyPack", false);
    ASSERT_FALSE(bad_id);
    EXPECT_EQ(bad_id.error().message(), "instance 'a/b' was not found");
}

TEST_F(WorldDatapacks, RemovalMatchesTheEnabledNameAndNeverFollowsLinks) {
    put("pack.zip.disabled");
    fs::create_directories(packs() / "Folder" / "data");
    // This folder lies outside the instance and is reached only through the link below; its file
    // shows whether a removal went through the link.
    test_kit::write_file(root_ / "shared" / "keep.txt", "mine");
    fs::create_directories(packs());
    fs::create_directory_symlink(root_ / "shared", packs() / "Linked");
    {
        DatapackIndex index;
        // pack.zip is recorded under its enabled name while the disk holds pack.zip.disabled, and
        // gone.zip has a record but no file. The record of other.zip is there to survive the first
        // round of removals.
        index.worlds[kWorld] = {tracked("p", "pack.zip"), tracked("f", "Folder"),
                                tracked("l", "Linked"), tracked("g", "gone.zip"),
                                tracked("o", "other.zip")};
        index.worlds["Other World"] = {tracked("q", "pack.zip")};
        ASSERT_TRUE(save_datapack_index(index_file(), index));
    }

    // Covers a disabled file, a folder with content, a link to a folder and a record whose file is
    // already gone; each call must succeed and drop its record.
    for (const char* name : {"pack.zip.disabled", "Folder", "Linked", "gone.zip"})
        ASSERT_TRUE(remove_datapack(core_, kInstance, kWorld, name)) << name;
    EXPECT_TRUE(names().empty());
    // Only the link itself was removed, not the folder it points to.
    EXPECT_EQ(test_kit::contents(root_ / "shared" / "keep.txt"), "mine");
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0].filename, "other.zip");
    // This world also has a record for pack.zip, which must stay, because a removal touches the
    // records of the named world only.
    EXPECT_EQ(records("Other World").size(), 1u);

    ASSERT_TRUE(remove_datapack(core_, kInstance, kWorld, "other.zip"));
    const auto index = load_datapack_index(index_file());
    // Removing the last record leaves the world in the index with an empty list; `records` could
    // not show this, so the index is loaded here.
    ASSERT_TRUE(index.worlds.contains(kWorld));
    EXPECT_TRUE(index.worlds.at(kWorld).empty());

    auto refused = remove_datapack(core_, kInstance, "../x", "a.zip");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "modpack error: invalid datapack name");
}

// --- installs --------------------------------------------------------------------------------

class DatapackInstalls : public WorldDatapacks {
protected:
    void SetUp() override {
        WorldDatapacks::SetUp();
        // The server has to run before endpoints.json is written, because the file holds its base
        // address.
        ASSERT_TRUE(web_.start());
        test_kit::write_file(data_ / "endpoints.json",
                             fmt::format(R"({{"modrinth_api":"{0}/mr","curseforge_api":"{0}/cf",)"
                                         R"("curseforge_proxy":"{0}/cf-proxy"}})",
                                         web_.base()));
        // With a key stored, the CurseForge test below scripts its answers under /cf only, and
        // nothing is served under /cf-proxy.
        LauncherSettings settings = default_launcher_settings();
        settings.curseforge_api_key = "cf-key";
        ASSERT_TRUE(store_settings(core_, settings));
        Instance instance;
        instance.id = kInstance;
        instance.name = kInstance;
        // The version must match the game_versions of the scripted answers, and the "No datapack
        // version" message below quotes it.
        instance.minecraft_version = "1.20.1";
        ASSERT_TRUE(create_instance(data_, instance));
    }

    // A Modrinth version of project P whose file is served at /files/<id>/<filename>.
    std::string serve_mr(const std::string& id, const std::string& filename,
                         std::optional<std::string> sha1 = std::nullopt) {
        // The content carries the version id, so a test can tell from the installed file which
        // version was fetched: v2 gives "datapack v2".
        const std::string bytes = "datapack " + id;
        const std::string path = "/files/" + id + "/" + filename;
        web_.answer(path, Answer::json(bytes));
        // Only the file is served at this point; the returned JSON has an effect once it is passed
        // to serve_latest. A caller's sha1 that does not fit the bytes makes the hash check fail.
        return fmt::format(
            R"({{"id":"{}","version_number":"n-{}","game_versions":["1.20.1"],"loaders":["datapack"],)"
            R"("files":[{{"url":"{}{}","filename":"{}","primary":true,"hashes":{{"sha1":"{}"}}}}],)"
            R"("dependencies":[]}})",
            id, id, web_.base(), path, filename, sha1.value_or(test_kit::sha1_hex(bytes)));
    }
    // Makes this the project's only version. Another call for the same project takes the place of
    // the earlier answer, which is how the tests publish an update.
    void serve_latest(const std::string& version_json) {
        web_.answer("/mr/v2/project/P/version", Answer::json("[" + version_json + "]"));
    }
    // Optional for a test: when it is not called the project lookup fails, and the install still
    // succeeds but records no title.
    void serve_project() {
        web_.answer("/mr/v2/project/P",
                    Answer::json(R"({"id":"P","slug":"p","title":"Pack P","description":"About P",)"
                                 R"("body":"","icon_url":"http://icons/p.png","downloads":1})"));
    }

    CoreResult<std::string> install(std::optional<std::string> version = std::nullopt,
                                    std::string world = kWorld, std::string source = "modrinth",
                                    std::string project = "P",
                                    const runtime::StopToken& cancel = {}) {
        // The key comes back in each progress report, which is how the first install test
        // recognises its own.
        DatapackInstall request{kInstance,
                                std::move(world),
                                modplatform::requested_source(std::move(source)),
                                std::move(project),
                                std::move(version),
                                "op-key"};
        // Reports pile up in progress_ over several installs within a test, since nothing clears
        // them; back() is the latest one.
        return install_datapack_task(core_, platform::load_endpoints(data_), request, cancel,
                                     [this](const ContentProgress& p) { progress_.push_back(p); });
    }

    test_kit::ScriptedServer web_;
    std::vector<ContentProgress> progress_;
};

TEST_F(DatapackInstalls, NewerVersionReplacesTheOlderCopyAndItsRecord) {
    serve_project();
    serve_latest(serve_mr("v1", "pack-1.zip"));
    ASSERT_EQ(install(), "pack-1.zip");
    EXPECT_EQ(names(), (std::set<std::string>{"pack-1.zip"}));
    ASSERT_FALSE(progress_.empty());
    // Both numbers are 11 because the served file, "datapack v1", is 11 bytes long: the last
    // report shows a finished download.
    EXPECT_EQ(progress_.back(), (ContentProgress{11, "op-key", 11}));
    // The version query has to ask for the datapack loader, written as a JSON array in the
    // parameter.
    const auto loaders = web_.requests_to("/mr/v2/project/P/version")[0].param("loaders");
    EXPECT_EQ(loaders, R"(["datapack"])");

    serve_latest(serve_mr("v2", "pack-2.zip"));
    ASSERT_EQ(install(), "pack-2.zip");
    // The older file must go along with its record; otherwise the world would hold two versions of
    // one pack.
    EXPECT_EQ(names(), (std::set<std::string>{"pack-2.zip"}));
    EXPECT_EQ(test_kit::contents(packs() / "pack-2.zip"), "datapack v2");
    // One record remains for the project. Its title, description and icon come from the project
    // answer, its version and file name from the newer version.
    EXPECT_EQ(records(),
              (std::vector<TrackedDatapack>{{"modrinth", "P", "v2", "pack-2.zip", "Pack P",
                                             "About P", "http://icons/p.png"}}));
}

TEST_F(DatapackInstalls, SameVersionAgainAndADisabledOlderCopy) {
    serve_latest(serve_mr("v1", "pack-1.zip"));
    // A record of another project, placed first, to show that an install leaves the others and
    // their order alone.
    write_index({tracked("Q", "q.zip")});
    ASSERT_TRUE(install());
    {
        DatapackIndex index = load_datapack_index(index_file());
        // Put behind P, so the index reads Q, P, R before the second install.
        index.worlds[kWorld].push_back(tracked("R", "r.zip"));
        ASSERT_TRUE(save_datapack_index(index_file(), index));
    }
    ASSERT_EQ(install(), "pack-1.zip");
    std::vector<std::string> order;
    for (const auto& r : records()) order.push_back(r.project_id);
    // Installing the same version again takes P's record out and appends the new one at the end,
    // which turns Q, P, R into Q, R, P.
    EXPECT_EQ(order, (std::vector<std::string>{"Q", "R", "P"}));
    EXPECT_FALSE(records().back().title.has_value());  // the project lookup failed: ignored

    ASSERT_TRUE(set_datapack_enabled(data_, kInstance, kWorld, "pack-1.zip", false));
    serve_latest(serve_mr("v2", "pack-2.zip"));
    ASSERT_EQ(install(), "pack-2.zip");
    // The disabled older copy stays on disk, unlike the enabled one in the test above, while its
    // record is still replaced by that of pack-2.zip.
    EXPECT_EQ(names(), (std::set<std::string>{"pack-1.zip.disabled", "pack-2.zip"}));
    std::vector<std::string> files;
    for (const auto& r : records()) files.push_back(r.filename);
    EXPECT_EQ(files, (std::vector<std::string>{"q.zip", "r.zip", "pack-2.zip"}));
}

TEST_F(DatapackInstalls, CurseforgeChosenFileIntoANewWorldFolder) {
    const std::string bytes = "cf datapack";
    web_.answer("/cdn/f21.zip", Answer::json(bytes));
    // The empty hashes list means there is no digest to compare, and the install must accept the
    // file all the same.
    web_.answer("/cf/mods/77/files/21",
                Answer::json(fmt::format(
                    R"({{"data":{{"id":21,"modId":77,"displayName":"File 21","fileName":"f21.zip",)"
                    R"("downloadUrl":"{}/cdn/f21.zip","gameVersions":["1.20.1"],"hashes":[],)"
                    R"("dependencies":[]}}}})",
                    web_.base())));
    // No folder of that name has been made, so the install has to create the world's datapacks
    // folder itself.
    ASSERT_EQ(install("21", "New World", "curseforge", "77"), "f21.zip");
    EXPECT_EQ(test_kit::contents(packs("New World") / "f21.zip"), bytes);
    ASSERT_EQ(records("New World").size(), 1u);
    EXPECT_EQ(records("New World")[0].source, "curseforge");
    // The service sends the file id as a number; the record keeps it as text.
    EXPECT_EQ(records("New World")[0].version_id, "21");
}

TEST_F(DatapackInstalls, FailuresWriteNothing) {
    // The old copy belongs to the project being installed, so a successful install would replace
    // both file and record. That makes an unchanged folder and index real evidence that a failure
    // came before any replacement.
    write_index({tracked("P", "old.zip")});
    put("old.zip");
    const std::string before = test_kit::contents(index_file());
    struct Case {
        const char* what;
        std::function<void()> serve;
        std::string world;
        std::string text;
        bool cancel = false;
    };
    // "hash" gives a well-formed SHA-1 of forty digits that does not fit the bytes. "cancel"
    // offers a version that could be installed, so only the stopped token can end it.
    const Case cases[] = {
        {"no version", [this] { web_.answer("/mr/v2/project/P/version", Answer::json("[]")); },
         kWorld, "modpack error: No datapack version for Minecraft 1.20.1"},
        {"hash", [this] { serve_latest(serve_mr("v1", "new.zip", std::string(40, 'a'))); }, kWorld,
         "modpack error: Downloaded file failed hash verification"},
        {"unsafe name", [this] { serve_latest(serve_mr("v1", "..evil.zip")); }, kWorld,
         "modpack error: invalid datapack name"},
        {"unsafe world", [] {}, "../other", "modpack error: invalid datapack name"},
        {"cancel", [this] { serve_latest(serve_mr("v1", "new.zip")); }, kWorld,
         "the operation was cancelled", true},
    };
    for (const auto& c : cases) {
        // Answers stay in place from one case to the next, so a case scripts just what it needs to
        // change.
        c.serve();
        auto r = install(std::nullopt, c.world, "modrinth", "P",
                         c.cancel ? test_kit::stopped_token() : runtime::StopToken{});
        ASSERT_FALSE(r) << c.what;
        EXPECT_EQ(r.error().message(), c.text) << c.what;
        EXPECT_EQ(names(), (std::set<std::string>{"old.zip"})) << c.what;
        EXPECT_EQ(test_kit::contents(index_file()), before) << c.what;
    }
    // The unsafe file name is refused before the download starts, so its address was never
    // requested.
    EXPECT_EQ(web_.count("/files/v1/..evil.zip"), 0);
}

}  // namespace
}  // namespace vexora
