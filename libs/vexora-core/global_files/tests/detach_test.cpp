// Detaching links into the global-files folder and archiving profile folders, on real folders
// and real symbolic links: what becomes a real copy, what is left alone, and that the profile
// folder and the user's own folders are never changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "test_kit/files.hpp"
#include "vexora-core/core/clock.hpp"
#include "vexora-core/global_files/global_detach.hpp"
#include "vexora-core/global_files/global_links.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using test_kit::contents;
using test_kit::write_file;

// Used both as the id passed to the functions and as the folder name under `instances`.
constexpr const char* kInstance = "inst";

// Every entry below `root`, links not followed: a file by its content, a link by its target.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    // A missing root gives the same empty map as an empty folder, so before and after can be
    // compared even in scenarios that never create the profile folder.
    if (!fs::exists(root)) return out;
    // By default this iterator does not enter linked folders. That matters for the scenario whose
    // shared folder holds a link to its own parent, where following links would go round.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string rel = it->path().lexically_relative(root).string();
        // Taken without following the link. With `status()` a link would look like its target and
        // the first branch would never be chosen.
        const auto status = it->symlink_status();
        if (fs::is_symlink(status))
            out[rel] = "link " + fs::read_symlink(it->path()).string();
        else if (fs::is_directory(status))
            out[rel] = "folder";
        else if (fs::is_regular_file(status))
            out[rel] = "file " + contents(it->path());
        else
            out[rel] = "special";  // never read: a FIFO would block
    }
    return out;
}

// The folder layout the tests expect, spelled out here by hand instead of asked from the library.
// It is a plain struct with public members, so the scenario lambdas can use it without access to
// the fixture's protected ones.
struct Places {
    fs::path root_;
    fs::path data_;
    fs::path instance() const { return data_ / "instances" / kInstance; }
    fs::path game() const { return instance() / "minecraft"; }
    fs::path global_files() const { return data_ / "shared" / "global-files"; }
    fs::path profile_dir() const { return global_files() / "shared"; }
    // Records such as `user_content.json` are shared through this folder inside the profile, while
    // the instance keeps its own beside the game folder and not in it.
    fs::path meta(const char* file) const { return profile_dir() / ".vexora-metadata" / file; }
    // Links the game path to the profile's copy, as linking does.
    void link(const std::string& rel) const {
        // Creating a link does not create its parents. The target is not checked either, so
        // calling this for a path the profile lacks makes a dangling link, which one scenario
        // relies on.
        fs::create_directories((game() / rel).parent_path());
        fs::create_symlink(profile_dir() / rel, game() / rel);
    }
};

class Detach : public testing::TempHome {
protected:
    Places places() const { return {root_, data_}; }
};

// One case of the table: `arrange` builds the folders, `paths` is what is passed to the detach
// call, `detached` is the expected count and `check` looks at the outcome. The count includes
// linked records, so "mods" with its content records gives 2.
struct Scenario {
    const char* name;
    std::vector<std::string> paths;
    std::function<void(const Places&)> arrange;
    std::uint64_t detached;
    std::function<void(const Places&)> check;
};

TEST_F(Detach, ScenariosOnRealFiles) {
    const std::vector<Scenario> scenarios = {
        {"plain folders and records stay as they are",
         {"config", "mods"},
         [](const Places& t) {
             write_file(t.game() / "config" / "a.toml", "mine");
             write_file(t.game() / "mods" / "a.jar", "A");
             // A record that is a plain file already belongs to the instance, so it is neither
             // replaced nor counted.
             write_file(t.instance() / "user_content.json", R"({"items":[]})");
         },
         0,
         [](const Places& t) {
             EXPECT_EQ(contents(t.game() / "config" / "a.toml"), "mine");
             EXPECT_EQ(contents(t.instance() / "user_content.json"), R"({"items":[]})");
         }},
        {"linked folder becomes a real copy",
         {"config"},
         [](const Places& t) {
             write_file(t.profile_dir() / "config" / "a.toml", "shared");
             // A nested file makes sure the copy goes down into subfolders.
             write_file(t.profile_dir() / "config" / "sub" / "b.toml", "b");
             t.link("config");
         },
         1,
         [](const Places& t) {
             EXPECT_FALSE(fs::is_symlink(t.game() / "config"));
             EXPECT_EQ(contents(t.game() / "config" / "a.toml"), "shared");
             EXPECT_EQ(contents(t.game() / "config" / "sub" / "b.toml"), "b");
         }},
        {"relative link joined to its folder",
         {"options.txt"},
         [](const Places& t) {
             write_file(t.profile_dir() / "options.txt", "shared");
             fs::create_directories(t.game());
             // A relative target counts from the folder holding the link: from
             // `instances/inst/minecraft`, three steps up reach the data folder. Compared as raw
             // text it would not match the global-files folder, and the link would wrongly be left
             // in place.
             fs::create_symlink("../../../shared/global-files/shared/options.txt",
                                t.game() / "options.txt");
         },
         1,
         [](const Places& t) {
             EXPECT_FALSE(fs::is_symlink(t.game() / "options.txt"));
             EXPECT_EQ(contents(t.game() / "options.txt"), "shared");
         }},
        {"the user's link elsewhere untouched",
         {"config"},
         [](const Places& t) {
             write_file(t.root_ / "mine" / "a.toml", "mine");
             fs::create_directories(t.game());
             fs::create_directory_symlink(t.root_ / "mine", t.game() / "config");
         },
         0,
         [](const Places& t) {
             EXPECT_EQ(fs::read_symlink(t.game() / "config"), t.root_ / "mine");
             // The user's folder is compared as a whole, so a file added to it or removed from it
             // would show as well.
             EXPECT_EQ(snapshot(t.root_ / "mine"),
                       (std::map<std::string, std::string>{{"a.toml", "file mine"}}));
         }},
        {"a link that only seems to lead into the global-files folder untouched",
         {"config", "saves"},
         [](const Places& t) {
             write_file(t.data_ / "secret" / "a.txt", "s");
             fs::create_directories(t.game());
             // Both targets begin with the global-files path but lead out of it: this one goes two
             // steps up to the data folder, the next one three steps up from `shared` and then
             // into `secret`. Comparing only the start of the text would take them for shared
             // content and copy it.
             fs::create_directory_symlink(t.global_files() / ".." / "..", t.game() / "config");
             fs::create_directory_symlink(
                 t.global_files() / "shared" / ".." / ".." / ".." / "secret", t.game() / "saves");
         },
         0,
         [](const Places& t) {
             EXPECT_TRUE(fs::is_symlink(t.game() / "config"));
             EXPECT_TRUE(fs::is_symlink(t.game() / "saves"));
             EXPECT_EQ(contents(t.data_ / "secret" / "a.txt"), "s");
         }},
        {"dangling global-files link removed and counted",
         {"config"},
         [](const Places& t) { t.link("config"); },
         1,
         [](const Places& t) {
             // `symlink_status` is needed here, because a plain `exists` follows the link and
             // would report a dangling one as absent even if it were still there.
             EXPECT_FALSE(fs::exists(fs::symlink_status(t.game() / "config")));
             // There was no content to copy, so the game folder must end up empty, without a
             // placeholder in place of the link.
             EXPECT_EQ(snapshot(t.game()), (std::map<std::string, std::string>{}));
         }},
        {"mods and its content records become real copies",
         {"mods"},
         [](const Places& t) {
             write_file(t.profile_dir() / "mods" / "a.jar", "A");
             // Detaching "mods" also has to turn the linked content records into the instance's
             // own. Otherwise later changes to the instance's records would be written into the
             // profile.
             write_file(t.meta("user_content.json"), R"({"items":[{"path":"mods/a.jar"}]})");
             t.link("mods");
             fs::create_symlink(t.meta("user_content.json"), t.instance() / "user_content.json");
         },
         2,
         [](const Places& t) {
             EXPECT_FALSE(fs::is_symlink(t.instance() / "user_content.json"));
             EXPECT_EQ(contents(t.instance() / "user_content.json"),
                       R"({"items":[{"path":"mods/a.jar"}]})");
             EXPECT_EQ(contents(t.game() / "mods" / "a.jar"), "A");
             // No temporary is left beside the records.
             for (const auto& entry : fs::directory_iterator(t.instance()))
                 EXPECT_EQ(entry.path().string().find("detach-"), std::string::npos)
                     << entry.path();
         }},
        {"written with a backslash, detached at the plain path",
         {"config\\"},
         [](const Places& t) {
             write_file(t.profile_dir() / "config" / "a.toml", "shared");
             // The link sits at the plain path `config`, while the list says `config\`, so the
             // list has to be normalised before the link is looked up.
             t.link("config");
         },
         1,
         [](const Places& t) { EXPECT_EQ(contents(t.game() / "config" / "a.toml"), "shared"); }},
        {"links inside the shared folder followed, cycles and special files passed over",
         {"config"},
         [](const Places& t) {
             write_file(t.profile_dir() / "config" / "a.sh", "run");
             fs::permissions(t.profile_dir() / "config" / "a.sh", fs::perms::owner_all);
             write_file(t.root_ / "outside.txt", "o");
             fs::create_symlink(t.root_ / "outside.txt", t.profile_dir() / "config" / "linked.txt");
             // The relative target is the profile folder itself, which contains `config` again. A
             // copy that follows links needs a stop for this.
             fs::create_directory_symlink("..", t.profile_dir() / "config" / "loop");
             // Opening a pipe for reading blocks until there is a writer, so the copy must skip it
             // by its type. A failed assertion here ends just this lambda and not the whole test.
             ASSERT_EQ(::mkfifo((t.profile_dir() / "config" / "pipe").c_str(), 0600), 0);
             t.link("config");
         },
         1,
         [](const Places& t) {
             const fs::path copy = t.game() / "config";
             EXPECT_EQ(contents(copy / "linked.txt"), "o");
             // The link inside the shared folder is followed and its content copied, so the
             // instance's copy no longer depends on the file outside.
             EXPECT_FALSE(fs::is_symlink(copy / "linked.txt"));
             // The executable bit of a script has to survive the copy.
             EXPECT_EQ(fs::status(copy / "a.sh").permissions(), fs::perms::owner_all);
             EXPECT_FALSE(fs::exists(fs::symlink_status(copy / "pipe")));
             // The loop leads to config's parent, whose "config" is already on the walk's
             // path: the copy ends there instead of going round.
             EXPECT_FALSE(fs::exists(copy / "loop" / "config"));
         }},
    };

    for (const auto& s : scenarios) {
        SCOPED_TRACE(s.name);
        // This folder lies beside the data folder, so clearing the data folder alone would carry
        // it over into the next scenario.
        fs::remove_all(root_ / "mine");
        fs::remove_all(data_);
        s.arrange(places());
        // Taken after `arrange` and before the call, so a difference at the end can come only from
        // detaching or from the checks.
        const auto profile_before = snapshot(places().profile_dir());

        auto result = detach_global_files(data_, kInstance, s.paths);
        ASSERT_TRUE(result) << result.error().message();
        EXPECT_EQ(result->detached, s.detached);
        // Linking and detaching share one result type. Detaching sets neither of these two fields:
        // it makes no links and moves nothing into a backup.
        EXPECT_EQ(result->linked, 0u);
        EXPECT_TRUE(result->backups.empty());
        s.check(places());
        EXPECT_EQ(snapshot(places().profile_dir()), profile_before);
    }
}

TEST_F(Detach, InvalidPathChangesNothing) {
    const Places t = places();
    write_file(t.profile_dir() / "config" / "a.toml", "shared");
    t.link("config");
    // The valid path comes first. Its link must still be there afterwards, so the whole list has
    // to be checked before the first path is worked on.
    auto result = detach_global_files(data_, kInstance, {"config", "../x"});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message(), "modpack error: invalid global file path: ../x");
    EXPECT_TRUE(fs::is_symlink(t.game() / "config"));
}

TEST_F(Detach, LinkedThenDetachedKeepsTheSharedContent) {
    const Places t = places();
    write_file(t.profile_dir() / "saves" / "World" / "level.dat", "w");
    write_file(t.meta("stars.json"), R"({"screenshots":[],"servers":[],"worlds":["World"]})");
    // The instance has a world of its own, so linking has to move its `saves` folder into a backup
    // before the link can take its place.
    write_file(t.game() / "saves" / "Old" / "level.dat", "old");
    auto linked = link_global_profile(data_, kInstance, {"shared", "Shared", {"saves"}});
    ASSERT_TRUE(linked) << linked.error().message();
    // Two links for one path: the `saves` folder and the `stars.json` record that goes with it.
    ASSERT_EQ(linked->linked, 2u);
    // Taken after linking and not at the start, because linking may merge the instance's records
    // into the profile. The rule tested here is that detaching leaves the profile alone.
    const auto profile_before = snapshot(t.profile_dir());

    auto result = detach_global_files(data_, kInstance, {"saves"});
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(result->detached, 2u);
    EXPECT_EQ(contents(t.game() / "saves" / "World" / "level.dat"), "w");
    EXPECT_FALSE(fs::is_symlink(t.instance() / "stars.json"));
    // The instance's copy must equal the profile's current record, including whatever linking
    // merged into it.
    EXPECT_EQ(contents(t.instance() / "stars.json"), contents(t.meta("stars.json")));
    EXPECT_EQ(snapshot(t.profile_dir()), profile_before);
    // The instance's own worlds are still in its backups.
    EXPECT_EQ(contents(fs::path(linked->backups[0]) / "Old" / "level.dat"), "old");
}

TEST_F(Detach, ArchivingMovesTheFolderAside) {
    const Places t = places();
    // Having nothing to archive is a success with an empty optional, not an error, and the archive
    // folder is not created for it.
    auto none = archive_global_profile(data_, "my-profile");
    ASSERT_TRUE(none) << none.error().message();
    EXPECT_FALSE(*none);
    EXPECT_FALSE(fs::exists(data_ / "shared" / "global-files-archive"));

    // Empty folders on the next names, which a rename would replace.
    const fs::path archive = data_ / "shared" / "global-files-archive";
    const std::uint64_t now = unix_millis();
    // The archive name is the id, a hyphen and the time in milliseconds, so this occupies the
    // names for the next 100 of them. The folders are empty because POSIX `rename` silently
    // replaces an empty folder but refuses a filled one, so a rename without a check would go
    // unnoticed.
    for (std::uint64_t ms = now; ms < now + 100; ++ms)
        fs::create_directories(archive / ("my-profile-" + std::to_string(ms)));
    write_file(t.global_files() / "my-profile" / "options.txt", "o");

    auto moved = archive_global_profile(data_, "my-profile");
    ASSERT_TRUE(moved) << moved.error().message();
    // Two layers are tested: the line above shows that the call succeeded, this one that there was
    // a folder to move.
    ASSERT_TRUE(*moved);
    const fs::path destination = **moved;
    EXPECT_EQ(destination.parent_path(), archive);
    EXPECT_TRUE(destination.filename().string().starts_with("my-profile-"));
    EXPECT_EQ(contents(destination / "options.txt"), "o");
    // The folder is moved and not copied, so nothing may be left under the old name.
    EXPECT_FALSE(fs::exists(t.global_files() / "my-profile"));
    for (std::uint64_t ms = now; ms < now + 100; ++ms) {
        const fs::path taken = archive / ("my-profile-" + std::to_string(ms));
        EXPECT_NE(taken, destination);
        // Still being empty shows that the profile was neither moved onto this folder nor into it.
        EXPECT_TRUE(fs::is_empty(taken)) << taken;
    }
}

}  // namespace
}  // namespace vexora
