// Linking an instance to a global-files profile on real folders and real symbolic links: what is
// moved aside, what is linked, what is left alone, and that a second run changes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "test_kit/files.hpp"
#include "vexora-core/core/clock.hpp"
#include "vexora-core/global_files/global_files_config.hpp"
#include "vexora-core/global_files/global_links.hpp"
#include "vexora-core/global_files/profile_metadata.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_kit::contents;
using test_kit::write_file;

// The id passed to the functions, and also the name of the instance's folder under `instances`.
constexpr const char* kInstance = "inst";

// The places of one data folder, as the scenario steps see them.
struct Places {
    fs::path root_;
    fs::path data_;
    fs::path instance() const { return data_ / "instances" / kInstance; }
    fs::path game() const { return instance() / "minecraft"; }
    fs::path profile_dir() const { return data_ / "shared" / "global-files" / "shared"; }
    fs::path meta(const char* file) const { return profile_dir() / ".vexora-metadata" / file; }
    // The target exactly as stored, not resolved, so a test can tell an absolute link from a
    // relative one that leads to the same place.
    static std::string target_of(const fs::path& link) { return fs::read_symlink(link).string(); }
};

// Repeats the places as short helpers for the single tests, while the scenario lambdas get a
// `Places` value, since they cannot reach the fixture's protected members.
class Links : public testing::TempHome {
protected:
    Places places() const { return {root_, data_}; }
    fs::path instance() const { return places().instance(); }
    fs::path game() const { return places().game(); }
    fs::path profile_dir() const { return places().profile_dir(); }
    fs::path meta(const char* file) const { return places().meta(file); }
    // The id "shared" has to match the last folder of `profile_dir()`, because the profile's files
    // are looked up under its id.
    GlobalFileProfile profile(std::vector<std::string> paths) const {
        return {"shared", "Shared", std::move(paths)};
    }
};

// One step of linking as the user would find it afterwards. Each case also runs the link a
// second time, which must change nothing.
struct Scenario {
    const char* name;
    std::vector<std::string> paths;
    std::function<void(const Places&)> arrange;
    // Counts linked records as well as listed paths, so "mods" with its content records expects 2.
    std::uint64_t linked;
    // Compared by position: the listed path comes first and its record after it.
    std::vector<std::string> backups;  // relative to global-files-backups/<ms>/
    std::function<void(const Places&, const GlobalFilesSyncResult&)> check;
};

TEST_F(Links, ScenariosOnRealFiles) {
    const std::vector<Scenario> scenarios = {
        {"own file moved aside and linked",
         {"options.txt"},
         [](const Places& t) {
             write_file(t.profile_dir() / "options.txt", "shared");
             write_file(t.game() / "options.txt", "mine");
         },
         1,
         {"options.txt"},
         [](const Places& t, const GlobalFilesSyncResult& r) {
             // The instance's file must be moved, not deleted: the backup holds its old text while
             // the game path now reads the shared one.
             EXPECT_EQ(contents(r.backups[0]), "mine");
             EXPECT_TRUE(fs::is_symlink(t.game() / "options.txt"));
             // The stored target is the full path inside the profile, not one relative to the game
             // folder.
             EXPECT_EQ(t.target_of(t.game() / "options.txt"),
                       (t.profile_dir() / "options.txt").string());
             EXPECT_EQ(contents(t.game() / "options.txt"), "shared");
         }},
        {"missing folder linked with its parents, no backup",
         {"deep/config"},
         [](const Places& t) { write_file(t.profile_dir() / "deep" / "config" / "a.toml", "a"); },
         1,
         {},
         [](const Places& t, const GlobalFilesSyncResult&) {
             EXPECT_TRUE(fs::is_symlink(t.game() / "deep" / "config"));
             // Only the listed path becomes a link. Its parent is created as a real folder, so
             // other files put into `deep` stay with the instance.
             EXPECT_FALSE(fs::is_symlink(t.game() / "deep"));
             EXPECT_EQ(contents(t.game() / "deep" / "config" / "a.toml"), "a");
         }},
        {"path the profile lacks left alone",
         {"notes.txt"},
         [](const Places& t) { write_file(t.game() / "notes.txt", "mine"); },
         0,
         {},
         [](const Places& t, const GlobalFilesSyncResult&) {
             // Without a counterpart in the profile, a link would dangle and hide the user's file,
             // so the path is skipped and nothing is backed up.
             EXPECT_FALSE(fs::is_symlink(t.game() / "notes.txt"));
             EXPECT_EQ(contents(t.game() / "notes.txt"), "mine");
         }},
        {"link elsewhere moved aside as a link",
         {"options.txt"},
         [](const Places& t) {
             write_file(t.profile_dir() / "options.txt", "shared");
             write_file(t.root_ / "elsewhere.txt", "other");
             fs::create_directories(t.game());
             fs::create_symlink(t.root_ / "elsewhere.txt", t.game() / "options.txt");
         },
         1,
         {"options.txt"},
         [](const Places& t, const GlobalFilesSyncResult& r) {
             // The backup is still a link with its old target. The move acts on the link itself,
             // and the file it points to is neither moved nor changed.
             EXPECT_EQ(fs::read_symlink(r.backups[0]), t.root_ / "elsewhere.txt");
             EXPECT_EQ(contents(t.root_ / "elsewhere.txt"), "other");
             EXPECT_EQ(contents(t.game() / "options.txt"), "shared");
         }},
        {"dangling link moved aside as a link",
         {"options.txt"},
         [](const Places& t) {
             write_file(t.profile_dir() / "options.txt", "shared");
             fs::create_directories(t.game());
             // `exists` reports nothing at such a path, because it follows the link, yet the name
             // is taken and creating a new link there would fail. The path has to be examined
             // without following it.
             fs::create_symlink(t.root_ / "nowhere", t.game() / "options.txt");
         },
         1,
         {"options.txt"},
         [](const Places& t, const GlobalFilesSyncResult& r) {
             EXPECT_EQ(fs::read_symlink(r.backups[0]), t.root_ / "nowhere");
             EXPECT_EQ(contents(t.game() / "options.txt"), "shared");
         }},
        {"mods and the content records",
         {"mods"},
         [](const Places& t) {
             write_file(t.profile_dir() / "mods" / "a.jar", "A");
             write_file(t.game() / "mods" / "b.jar", "B");
             // The instance has a record and the profile has none, so the item can reach the
             // shared record only by being merged in while linking.
             write_file(t.instance() / "user_content.json",
                        R"({"items":[{"path":"mods/b.jar","name":"B"}]})");
         },
         2,
         {"mods", ".launcher-metadata/user_content.json"},
         [](const Places& t, const GlobalFilesSyncResult& r) {
             EXPECT_EQ(contents(fs::path(r.backups[0]) / "b.jar"), "B");
             // The old record is kept in full under `.launcher-metadata`, apart from the game
             // files, so it cannot collide with a listed path.
             EXPECT_EQ(json::parse(contents(r.backups[1]))["items"][0]["name"], "B");
             const fs::path shared = t.meta("user_content.json");
             EXPECT_EQ(t.target_of(t.instance() / "user_content.json"), shared.string());
             const json doc = json::parse(contents(shared));
             // Asserted before indexing. The shared file `a.jar` has no item of its own, because
             // the records are merged from what was recorded and not made from the folder.
             ASSERT_EQ(doc["items"].size(), 1u);
             EXPECT_EQ(doc["items"][0]["path"], "mods/b.jar");
             EXPECT_EQ(contents(t.game() / "mods" / "a.jar"), "A");
         }},
        {"shared and own schematics reachable by bare name",
         {"schematics"},
         [](const Places& t) {
             write_file(t.profile_dir() / "schematics" / "castle.nbt", "c");
             write_file(t.meta("schematics.json"),
                        R"({"entries":{"schematics/castle.nbt":{"site":"x"}}})");
             // The instance has a record but no schematics folder, which is why a single backup is
             // expected while both the folder and the record are linked.
             write_file(t.instance() / "schematics.json",
                        R"({"entries":{"mine/tower.nbt":{"site":"y"}}})");
         },
         2,
         {".launcher-metadata/schematics.json"},
         [](const Places& t, const GlobalFilesSyncResult&) {
             EXPECT_TRUE(is_link_to(t.instance() / "schematics.json", t.meta("schematics.json")));
             const json entries = json::parse(contents(t.meta("schematics.json")))["entries"];
             // Each path key gains a second key made of its last component, so
             // "schematics/castle.nbt" is also found as "castle.nbt". If the key were missing,
             // `value` would give null and fail the comparison instead of throwing.
             EXPECT_EQ(entries.value("castle.nbt", json()), json({{"site", "x"}}));
             EXPECT_EQ(entries.value("tower.nbt", json()), json({{"site", "y"}}));
             // The bare names are added beside the path keys and do not replace them, so a lookup
             // by full path still works.
             EXPECT_TRUE(entries.contains("schematics/castle.nbt"));
             EXPECT_TRUE(entries.contains("mine/tower.nbt"));
         }},
    };

    for (const auto& s : scenarios) {
        SCOPED_TRACE(s.name);
        // Clears just the data folder. What a scenario puts beside it stays, so such a scenario
        // writes its own files there again.
        fs::remove_all(data_);
        s.arrange(places());

        auto first = link_global_profile(data_, kInstance, profile(s.paths));
        ASSERT_TRUE(first) << first.error().message();
        EXPECT_EQ(first->linked, s.linked);
        EXPECT_EQ(first->detached, 0u);
        // An assertion rather than an expectation, because the loop and the checks below index
        // into `backups`.
        ASSERT_EQ(first->backups.size(), s.backups.size());
        for (std::size_t i = 0; i < s.backups.size(); ++i) {
            // global-files-backups/<ms>/<relative path>
            const fs::path rel =
                fs::path(first->backups[i]).lexically_relative(instance() / "global-files-backups");
            // The first component must be all digits. For a path such as
            // `1234/.launcher-metadata/schematics.json`, taking away the `1234` leaves what the
            // row lists.
            const std::string ms = rel.begin()->string();
            EXPECT_FALSE(ms.empty());
            EXPECT_EQ(ms.find_first_not_of("0123456789"), std::string::npos) << rel;
            EXPECT_EQ(rel.lexically_relative(ms), fs::path(s.backups[i])) << rel;
        }
        s.check(places(), *first);

        // Remembered because linking itself adds bare-name keys to this record: a second run that
        // added or rewrote anything would change the text.
        const std::string shared_meta = contents(meta("schematics.json"));
        auto second = link_global_profile(data_, kInstance, profile(s.paths));
        ASSERT_TRUE(second) << second.error().message();
        // An entirely empty result: links already in place are neither counted again nor moved
        // into a backup as if they were the user's own.
        EXPECT_EQ(*second, GlobalFilesSyncResult{});
        EXPECT_EQ(contents(meta("schematics.json")), shared_meta);
    }
}

TEST_F(Links, TakenBackupPathIsNeverReplaced) {
    // Occupy the backup paths of the next moments, as a clock set back would.
    const std::uint64_t now = unix_millis();
    // Takes the same relative path under the next 200 millisecond names. A rename onto an existing
    // file replaces it without a word, so the code has to notice that a name is taken and choose
    // another.
    for (std::uint64_t ms = now; ms < now + 200; ++ms)
        write_file(instance() / "global-files-backups" / std::to_string(ms) / "options.txt", "old");
    write_file(profile_dir() / "options.txt", "shared");
    write_file(game() / "options.txt", "mine");

    auto result = link_global_profile(data_, kInstance, profile({"options.txt"}));
    ASSERT_TRUE(result) << result.error().message();
    ASSERT_EQ(result->backups.size(), 1u);
    // The file went to a free name, and the loop below makes sure that none of the earlier backups
    // was overwritten.
    EXPECT_EQ(contents(result->backups[0]), "mine");
    for (std::uint64_t ms = now; ms < now + 200; ++ms)
        ASSERT_EQ(
            contents(instance() / "global-files-backups" / std::to_string(ms) / "options.txt"),
            "old")
            << ms;
}

TEST_F(Links, FirstFailureStopsAndARunAgainContinues) {
    write_file(profile_dir() / "a.txt", "A");
    write_file(profile_dir() / "z" / "x.txt", "X");
    write_file(game() / "a.txt", "mine");
    // The second path needs `z` to be a folder, so its parent cannot be created. The first path
    // sorts before it and is already done by then.
    write_file(game() / "z", "a plain file where a folder belongs");

    auto failed = link_global_profile(data_, kInstance, profile({"a.txt", "z/x.txt"}));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind(), CoreError::Kind::Io);
    // The error names the parent that could not be made and not the link, which tells the user
    // what is in the way.
    EXPECT_EQ(failed.error().path(), game() / "z");
    // What was done before the failure stays done.
    EXPECT_TRUE(is_link_to(game() / "a.txt", profile_dir() / "a.txt"));
    ASSERT_TRUE(fs::exists(instance() / "global-files-backups"));

    fs::remove(game() / "z");
    auto again = link_global_profile(data_, kInstance, profile({"a.txt", "z/x.txt"}));
    ASSERT_TRUE(again) << again.error().message();
    // Only the second path counts now. The link made by the failed run is recognised as correct,
    // so repeating the call is the way to carry on after a failure.
    EXPECT_EQ(again->linked, 1u);
    EXPECT_TRUE(again->backups.empty());
    EXPECT_EQ(contents(game() / "z" / "x.txt"), "X");
}

TEST_F(Links, RefusedLinkNamesItsPath) {
    write_file(root_ / "source.txt", "s");
    write_file(root_ / "plain", "not a folder");
    // The parent is a plain file, so the link fails whatever rights the test runs with, which a
    // write-protected folder would not ensure for root.
    const fs::path link = root_ / "plain" / "link";
    auto made = create_global_link(root_ / "source.txt", link);
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error().kind(), CoreError::Kind::Modpack);
    const std::string message = made.error().message();
    // Only the start and the end are compared, since the middle holds the system's own error text.
    EXPECT_TRUE(message.starts_with("modpack error: could not create the global-file link at " +
                                    link.string() + ": "))
        << message;
    EXPECT_TRUE(message.ends_with(
        ". The data folder must be on a file system that supports symbolic links"))
        << message;

    // A folder gets a folder link, a file or a missing source a file link; both store `source`.
    fs::create_directories(root_ / "dir");
    ASSERT_TRUE(create_global_link(root_ / "dir", root_ / "dir-link"));
    ASSERT_TRUE(create_global_link(root_ / "missing", root_ / "missing-link"));
    // `is_directory` follows the link, so this shows that it leads to the folder.
    EXPECT_TRUE(fs::is_directory(root_ / "dir-link"));
    // A missing source is no error at this level: the link is made and dangles. A caller that
    // wants to avoid that has to check for the source first.
    EXPECT_EQ(fs::read_symlink(root_ / "missing-link"), root_ / "missing");
}

TEST_F(Links, IsLinkToComparesComponents) {
    fs::create_directories(root_ / "links");
    struct Case {
        const char* stored;
        fs::path expected;
        bool answer;
    };
    const fs::path r = root_;
    // Doubled and trailing slashes do not count, as `/a//b/` has the same components as `/a/b`. A
    // relative target is joined to the folder of the link before it is compared, so `x/y` matches
    // `links/x/y` but not the bare `x/y`.
    const Case cases[] = {
        {"/a//b/", "/a/b", true},
        {"/a/b", "/a/b", true},
        {"/a/B", "/a/b", false},                 // case counts
        {"/a\\b", "/a/b", false},                // a backslash is part of the name
        {"x/y", r / "links" / "x" / "y", true},  // relative: joined to the link's folder
        {"x/y", "x/y", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case gets a numbered name of its own, as a link cannot be created over an existing
        // one.
        const fs::path link = root_ / "links" / ("l" + std::to_string(n++));
        // Most of these targets do not exist. The comparison works on the stored text, so neither
        // side has to be resolvable.
        fs::create_symlink(c.stored, link);
        EXPECT_EQ(is_link_to(link, c.expected), c.answer);
    }
    write_file(root_ / "links" / "plain", "");
    // A plain file is not a link, not even to itself, and a missing path just gives false. This
    // lets callers ask without checking first.
    EXPECT_FALSE(is_link_to(root_ / "links" / "plain", root_ / "links" / "plain"));
    EXPECT_FALSE(is_link_to(root_ / "links" / "absent", "/a/b"));
}

TEST(SchematicNameKeys, AddsBareNamesWithoutReplacing) {
    struct Case {
        const char* name;
        MetadataKind kind;
        json document;
        // The function's return value: whether the document was changed, so a caller can tell if
        // there is something to save.
        bool added;
        json after;
    };
    // nlohmann reads a braced list of pairs that each start with a string as an object, so lists
    // that must stay arrays are written with `json::array`. Objects keep their keys sorted, so
    // "a/x.nbt" comes before "b/x.nbt" although it is written second, and its value 1 goes to
    // "x.nbt". An existing bare key keeps its value 5. Keys without a usable last component,
    // documents of another shape and other kinds are left unchanged.
    const Case cases[] = {
        {"path key gains its name",
         MetadataKind::Schematics,
         {{"entries", {{"schematics/castle.nbt", 1}}}},
         true,
         {{"entries", {{"schematics/castle.nbt", 1}, {"castle.nbt", 1}}}}},
        {"first path of a name wins",
         MetadataKind::Schematics,
         {{"entries", {{"b/x.nbt", 2}, {"a/x.nbt", 1}}}},
         true,
         {{"entries", {{"a/x.nbt", 1}, {"b/x.nbt", 2}, {"x.nbt", 1}}}}},
        {"existing bare key kept",
         MetadataKind::Schematics,
         {{"entries", {{"a/x.nbt", 1}, {"x.nbt", 5}}}},
         false,
         {{"entries", {{"a/x.nbt", 1}, {"x.nbt", 5}}}}},
        {"bare key alone",
         MetadataKind::Schematics,
         {{"entries", {{"x.nbt", 1}}}},
         false,
         {{"entries", {{"x.nbt", 1}}}}},
        {"backslash is no separator",
         MetadataKind::Schematics,
         {{"entries", {{"a\\x.nbt", 1}}}},
         false,
         {{"entries", {{"a\\x.nbt", 1}}}}},
        {"no last component",
         MetadataKind::Schematics,
         {{"entries", {{"a/..", 1}, {"/", 2}}}},
         false,
         {{"entries", {{"a/..", 1}, {"/", 2}}}}},
        {"entries not an object",
         MetadataKind::Schematics,
         {{"entries", json::array()}},
         false,
         {{"entries", json::array()}}},
        {"not an object", MetadataKind::Schematics, json::array({1}), false, json::array({1})},
        {"other kind",
         MetadataKind::Content,
         {{"entries", {{"a/x.nbt", 1}}}},
         false,
         {{"entries", {{"a/x.nbt", 1}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The function edits the document in place, and the cases are const, so it works on a
        // copy.
        json doc = c.document;
        EXPECT_EQ(add_schematic_name_keys(doc, c.kind), c.added);
        EXPECT_EQ(doc, c.after);
    }
}

// Adds instances to the linking fixture, to test the step that picks a profile from the
// configuration and the instance's own fields before it links.
class SyncInstance : public Links {
protected:
    // `own_switch` is the instance's own setting, not the launcher's. An empty `profile_id` means
    // that no profile was chosen.
    Instance make(bool own_switch, std::optional<std::string> profile_id) const {
        Instance instance;
        instance.id = kInstance;
        instance.global_files_enabled = own_switch;
        instance.global_files_profile = std::move(profile_id);
        return instance;
    }
};

TEST_F(SyncInstance, OwnSwitchOffTouchesNothing) {
    ASSERT_TRUE(save_global_files_config(data_, {{"default", "Default", {"options.txt"}}}));
    // The profile lists this file and has it, so linking would go ahead if the switch were on. The
    // switch alone accounts for the empty result.
    write_file(data_ / "shared" / "global-files" / "default" / "options.txt", "shared");
    write_file(game() / "options.txt", "mine");

    auto result = sync_instance_global_files(data_, make(false, std::nullopt));
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(*result, GlobalFilesSyncResult{});
    EXPECT_FALSE(fs::is_symlink(game() / "options.txt"));
    EXPECT_FALSE(fs::exists(instance() / "global-files-backups"));
}

TEST_F(SyncInstance, ChosenProfileOrElseDefault) {
    // No settings file is written in this test, and yet linking goes ahead: the launcher-wide
    // setting is not needed here, just the switch of the instance.
    ASSERT_TRUE(save_global_files_config(
        data_, {{"default", "Default", {"options.txt"}}, {"shared", "Shared", {"servers.dat"}}}));
    write_file(data_ / "shared" / "global-files" / "default" / "options.txt", "default");
    write_file(profile_dir() / "servers.dat", "s");

    // An id that is not in the configuration, such as that of a deleted profile, falls back to the
    // default profile instead of failing.
    auto gone = sync_instance_global_files(data_, make(true, "gone"));
    ASSERT_TRUE(gone) << gone.error().message();
    EXPECT_EQ(gone->linked, 1u);
    EXPECT_EQ(contents(game() / "options.txt"), "default");

    auto chosen = sync_instance_global_files(data_, make(true, "shared"));
    ASSERT_TRUE(chosen) << chosen.error().message();
    // `servers.dat` brings the `stars.json` record with it, and the record is linked although the
    // test wrote none on either side.
    EXPECT_EQ(chosen->linked, 2u);  // servers.dat and stars.json
    EXPECT_TRUE(is_link_to(game() / "servers.dat", profile_dir() / "servers.dat"));
    EXPECT_TRUE(is_link_to(instance() / "stars.json", meta("stars.json")));
}

TEST_F(SyncInstance, BrokenConfigurationIsTheError) {
    // A missing configuration would mean the defaults, but a broken one must stop the sync and not
    // quietly link the default profile.
    write_file(data_ / "global-files.json", "{");
    auto result = sync_instance_global_files(data_, make(true, std::nullopt));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), CoreError::Kind::Serialization);
}

}  // namespace
}  // namespace vexora
