/*
 * Runs content updates against a local scripted server and checks which items change, which
 * lookups are sent and what the index and game folder hold afterwards. SetUp starts the server,
 * writes endpoints that lead to it, creates a Fabric instance and scripts the version lists and
 * downloads. A test then calls seed to lay down the index and old files, and run to update
 * everything or a selection. The request log is shared state: seed clears it last, so what a test
 * reads from it was sent by the update.
 */
#include "vexora-core/content/content_updates.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/endpoints.hpp"
#include "test_kit/digests.hpp"
#include "test_kit/files.hpp"
#include "test_kit/scripted_server.hpp"
#include "vexora-core/content/user_content.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/settings/store.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using test_kit::Answer;

// The file name is derived from the path before the path is moved into the item. A version of
// nullopt stands for an item whose installed version was never recorded.
UserItem modrinth_item(std::string name, std::string path, std::string category,
                       std::string project, std::optional<std::string> version) {
    UserItem item;
    item.name = std::move(name);
    item.filename = fs::path(path).filename().string();
    item.path = std::move(path);
    item.category = std::move(category);
    item.source = "modrinth";
    item.modrinth_id = std::move(project);
    item.modrinth_version = std::move(version);
    return item;
}

class ContentUpdates : public testing::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        // The server has to be running before the endpoints are written, because they are built
        // from its base address.
        ASSERT_TRUE(web.start());
        test_kit::write_file(
            data_ / "endpoints.json",
            fmt::format(R"({{"modrinth_api":"{0}/modrinth","curseforge_api":"{0}/cf",)"
                        R"("curseforge_proxy":"{0}/cf-proxy"}})",
                        web.base()));
        core.data_dir = data_;
        Instance instance;
        instance.id = "demo";
        instance.name = "Demo";
        instance.minecraft_version = "1.20.1";
        instance.loader = LoaderKind::Fabric;
        instance.created_at = {1700000000, 0};
        ASSERT_TRUE(create_instance(data_, instance));
        game = data_ / "instances" / "demo" / "minecraft";

        // The first version each Modrinth project lists for the instance.
        serve_modrinth("abc123", "v2", "alpha-2.jar");
        // The listed version equals the one seed records for Beta, which makes Beta the item that
        // is looked up but already current.
        serve_modrinth("beta", "b1", "beta.jar");
        serve_modrinth("shade", "s2", "shade-2.zip");
        // The listed file has the same name as the installed one, so this update replaces the file
        // in place, where the others bring a new name.
        serve_modrinth("res", "r1", "res.zip");
        serve_modrinth("odd", "o2", "odd-2.jar");
        serve_modrinth("eps", "e2", "eps-2.jar");
        // Zeta's lookup fails with a server error, to show that one failure does not stop the
        // items after it.
        web.answer("/modrinth/v2/project/zeta/version", Answer::status_only(500));
        const std::string gamma = "gamma 2 bytes";
        web.answer("/files/gamma-2.jar", Answer::json(gamma));
        const std::string file = fmt::format(
            R"({{"id":101,"modId":12345,"displayName":"Gamma 2","fileName":"gamma-2.jar",)"
            R"("downloadUrl":"{}/files/gamma-2.jar","gameVersions":["1.20.1","Fabric"],)"
            R"("hashes":[{{"value":"{}","algo":1}}],"dependencies":[]}})",
            web.base(), test_kit::sha1_hex(gamma));
        // The direct and the proxy route give the same answer, so a request sent to either one
        // would find the update.
        for (const char* api : {"/cf", "/cf-proxy"})
            web.answer(fmt::format("{}/mods/12345/files", api),
                       Answer::json(fmt::format(R"({{"data":[{}]}})", file)));
    }

    // Scripts one project: its version list with a single entry, and the file that entry points
    // to. The file's bytes are the project and version, so "abc123" at "v2" downloads as "abc123
    // v2", which tests look for on disk. The hash in the list is computed from those same bytes,
    // so the two agree.
    void serve_modrinth(const std::string& project, const std::string& version,
                        const std::string& filename) {
        const std::string bytes = project + " " + version;
        web.answer("/files/" + filename, Answer::json(bytes));
        web.answer(
            "/modrinth/v2/project/" + project + "/version",
            Answer::json(fmt::format(
                R"([{{"id":"{}","version_number":"{} number","game_versions":["1.20.1"],)"
                R"("loaders":["fabric"],"files":[{{"url":"{}/files/{}","filename":"{}",)"
                R"("primary":true,"hashes":{{"sha1":"{}"}}}}],"dependencies":[]}}])",
                version, version, web.base(), filename, filename, test_kit::sha1_hex(bytes))));
    }

    // One index over the cases, its files on disk, and a clean request log.
    void seed() {
        // An earlier case may have left updated files here, so the game folder starts empty each
        // time.
        fs::remove_all(game);
        UserItem gamma;
        gamma.name = "Gamma";
        gamma.filename = "gamma.jar";
        gamma.path = "mods/gamma.jar";
        gamma.category = "mods";
        gamma.source = "modrinth";  // the CurseForge id decides
        gamma.curseforge_id = 12345;
        // The server lists file 101, so the recorded 100 makes Gamma outdated.
        gamma.curseforge_file = 100;
        // The order matters: expected names, lookups and index paths in the tests all follow it.
        // Delta has no recorded version, and Odd has a category outside the usual folders while
        // its file lies in mods.
        items = {
            modrinth_item("Alpha", "mods/alpha-1.jar", "mods", "abc123", "v1"),
            modrinth_item("Beta", "mods/beta.jar", "mods", "beta", "b1"),
            gamma,
            modrinth_item("Delta", "mods/delta.jar", "mods", "delta", std::nullopt),
            modrinth_item("Shader", "shaderpacks/shade.zip", "shaderpacks", "shade", "s1"),
            modrinth_item("Pack", "resourcepacks/res.zip", "resourcepacks", "res", "r0"),
            modrinth_item("Odd", "mods/odd.jar", "weird", "odd", "o1"),
            modrinth_item("Zeta", "mods/zeta.jar", "mods", "zeta", "z1"),
            modrinth_item("Eps", "mods/eps.jar", "mods", "eps", "e1"),
        };
        for (const auto& item : items) {
            // Only the file on disk carries the ".disabled" ending; the index keeps the plain path
            // for Eps.
            const bool disabled = item.name == "Eps";
            test_kit::write_file(game / (item.path + (disabled ? ".disabled" : "")),
                                 "old " + item.name);
        }
        // This file has no item in the index, so an update has no record from which to find it.
        test_kit::write_file(game / "mods/loose.jar", "loose");
        ASSERT_TRUE(save_user_content(instance_context(core, "demo"), items));
        web.clear_log();
    }

    // Adds the key to the stored settings and leaves the rest as loaded. The load must succeed,
    // since its result is dereferenced without a check.
    void set_curseforge_key() {
        LauncherSettings settings = *load_settings(data_);
        settings.curseforge_api_key = "test-key";
        ASSERT_TRUE(store_settings(core, settings));
    }

    // No value means update everything, while an empty list means a selection with nothing in it;
    // the two must not be mixed up. The result holds the names of the updated items.
    std::vector<std::string> run(const std::optional<std::vector<std::string>>& keys) {
        return keys ? update_selected_content(core, platform::load_endpoints(core.data_dir), "demo",
                                              *keys)
                    : update_all_content(core, platform::load_endpoints(core.data_dir), "demo");
    }

    // The version lookups, in order: no downloads, no project records.
    std::vector<std::string> lookups() const {
        std::vector<std::string> paths;
        // Downloads are dropped by their ending: "/files/gamma-2.jar" ends in the file's name,
        // while a CurseForge lookup ends in "/files" itself.
        for (const auto& seen : web.requests())
            if (seen.path.ends_with("/version") || seen.path.ends_with("/files"))
                paths.push_back(seen.path);
        return paths;
    }

    // Reads the index back from disk, so it shows what the update saved and in which order.
    std::vector<std::string> index_paths() const {
        std::vector<std::string> paths;
        for (const auto& item : load_user_content(instance_context(core, "demo")))
            paths.push_back(item.path);
        return paths;
    }

    test_kit::ScriptedServer web{4};
    CoreContext core;
    fs::path game;
    std::vector<UserItem> items;
};

const std::string kAbc = "/modrinth/v2/project/abc123/version";
const std::string kCf = "/cf/mods/12345/files";

// A key is the source, a colon and the project id, compared with case. The source is derived from
// the ids an item holds, so Gamma answers to "curseforge:12345" although its stored source says
// "modrinth".
TEST_F(ContentUpdates, SelectionPicksItemsByDerivedSourceAndProject) {
    set_curseforge_key();
    struct Case {
        const char* name;
        std::optional<std::vector<std::string>> keys;
        std::vector<std::string> updated;
        std::vector<std::string> lookups;
    };
    // In the last case the keys name Gamma first, but the lookups come in index order, Beta before
    // Gamma. Beta is looked up and found current, so only Gamma is reported. Delta is selected in
    // its own case but has no recorded version to compare, so no request is sent for it.
    const std::vector<Case> cases = {
        {"no keys", std::vector<std::string>{}, {}, {}},
        {"source in capitals", std::vector<std::string>{"Modrinth:abc123"}, {}, {}},
        {"duplicates collapse",
         std::vector<std::string>{"modrinth:abc123", "modrinth:abc123"},
         {"Alpha"},
         {kAbc}},
        {"no recorded version", std::vector<std::string>{"modrinth:delta"}, {}, {}},
        {"stored source does not count", std::vector<std::string>{"modrinth:12345"}, {}, {}},
        {"derived CurseForge key",
         std::vector<std::string>{"curseforge:12345", "modrinth:beta"},
         {"Gamma"},
         {"/modrinth/v2/project/beta/version", kCf}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have updated files and index records, so each one starts from the
        // same outdated state.
        seed();
        EXPECT_EQ(run(c.keys), c.updated);
        EXPECT_EQ(lookups(), c.lookups);
    }
}

TEST_F(ContentUpdates, UpdateAllReplacesOutdatedItemsAndSkipsTheRest) {
    // With a key set, Gamma's lookup goes to the direct route, which is checked further down along
    // with the key header.
    set_curseforge_key();
    seed();
    // Three of the nine items are absent: Beta is current, Delta has no recorded version and
    // Zeta's lookup fails. The rest are named in index order.
    EXPECT_EQ(run(std::nullopt),
              (std::vector<std::string>{"Alpha", "Gamma", "Shader", "Pack", "Odd", "Eps"}));

    // Another file name: the old file goes, the new record comes last.
    EXPECT_FALSE(fs::exists(game / "mods/alpha-1.jar"));
    EXPECT_EQ(test_kit::contents(game / "mods/alpha-2.jar"), "abc123 v2");
    // The old bytes show that a current item is not downloaded again.
    EXPECT_EQ(test_kit::contents(game / "mods/beta.jar"), "old Beta");
    EXPECT_EQ(test_kit::contents(game / "mods/gamma-2.jar"), "gamma 2 bytes");
    EXPECT_EQ(test_kit::contents(game / "shaderpacks/shade-2.zip"), "shade s2");
    // A disabled item is updated like an enabled one.
    EXPECT_FALSE(fs::exists(game / "mods/eps.jar.disabled"));
    EXPECT_EQ(test_kit::contents(game / "mods/eps-2.jar"), "eps e2");
    // A failed lookup keeps its item; a loose file is never looked at.
    EXPECT_EQ(test_kit::contents(game / "mods/zeta.jar"), "old Zeta");
    EXPECT_EQ(test_kit::contents(game / "mods/loose.jar"), "loose");
    // The three items left alone keep their order at the front, and the six updated ones follow in
    // the order they were handled. Pack moves to the end as well, although its path stays the
    // same.
    EXPECT_EQ(index_paths(), (std::vector<std::string>{
                                 "mods/beta.jar", "mods/delta.jar", "mods/zeta.jar",
                                 "mods/alpha-2.jar", "mods/gamma-2.jar", "shaderpacks/shade-2.zip",
                                 "resourcepacks/res.zip", "mods/odd-2.jar", "mods/eps-2.jar"}));

    // Project types by category: only mods carry the loader.
    auto query_of = [&](const std::string& project) {
        // A project that was never asked about yields an empty query, so the comparison fails
        // cleanly instead of reading from an empty list.
        auto seen = web.requests_to("/modrinth/v2/project/" + project + "/version");
        return seen.empty() ? test_kit::Pairs{} : seen.front().query;
    };
    const test_kit::Pairs with_loader{{"game_versions", R"(["1.20.1"])"},
                                      {"loaders", R"(["fabric"])"}};
    const test_kit::Pairs without_loader{{"game_versions", R"(["1.20.1"])"}};
    EXPECT_EQ(query_of("abc123"), with_loader);
    // The unknown category "weird" is queried as a mod would be, with the loader.
    EXPECT_EQ(query_of("odd"), with_loader);
    EXPECT_EQ(query_of("shade"), without_loader);
    EXPECT_EQ(query_of("res"), without_loader);
    EXPECT_EQ(web.count("/modrinth/v2/project/delta/version"), 0);
    auto cf = web.requests_to(kCf);
    ASSERT_EQ(cf.size(), 1u);
    EXPECT_EQ(cf.front().header("x-api-key"), "test-key");
    EXPECT_EQ(cf.front().param("modLoaderType"), "4");

    // Now everything the platform lists is in place.
    web.clear_log();
    // Nothing is left to do because the first run recorded the new versions. Delta and Zeta are
    // still passed over for the same reasons as before.
    EXPECT_EQ(run(std::nullopt), std::vector<std::string>{});
}

TEST_F(ContentUpdates, CurseforgeItemWithoutKeyIsSkipped) {
    // The expectations below hold only when no key is available, so the test is skipped if the
    // context already has one without any being stored.
    if (instance_context(core, "demo").curseforge_api_key)
        GTEST_SKIP() << "this build supplies a CurseForge key";
    seed();
    EXPECT_EQ(run(std::nullopt),
              (std::vector<std::string>{"Alpha", "Shader", "Pack", "Odd", "Eps"}));
    // Neither route may be asked: without a key the item is passed over before any lookup, and the
    // other items are still updated.
    EXPECT_EQ(web.count(kCf) + web.count("/cf-proxy/mods/12345/files"), 0);
    EXPECT_EQ(test_kit::contents(game / "mods/gamma.jar"), "old Gamma");
}

TEST_F(ContentUpdates, MissingOrDamagedIndexUpdatesNothing) {
    // The test does not call seed, so no index exists at this point.
    EXPECT_EQ(run(std::nullopt), std::vector<std::string>{});
    test_kit::write_file(data_ / "instances" / "demo" / "user_content.json", "{ damaged");
    EXPECT_EQ(run(std::nullopt), std::vector<std::string>{});
    // An id that climbs out of the instances folder gives an empty result too, not an error.
    EXPECT_EQ(update_all_content(core, platform::load_endpoints(core.data_dir), "../demo"),
              std::vector<std::string>{});
    // Covers all three calls: none of them got as far as sending a request.
    EXPECT_TRUE(web.requests().empty());
}

}  // namespace
}  // namespace vexora
