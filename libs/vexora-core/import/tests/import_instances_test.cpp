// The import's own rules: group folder ids, the new record, the game folder it copies from and
// the copy itself on real trees, and the settings after an import that fails half-way.
#include "vexora-core/import/import_instances.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_kit/files.hpp"
#include "vexora-core/import/instance_tree_copy.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/settings/store.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using test_kit::write_file;

// Existing folders for the id tests; they differ only in their ids, and the other fields are
// filler.
std::vector<InstanceFolder> folders(std::initializer_list<const char*> ids) {
    std::vector<InstanceFolder> out;
    for (const char* id : ids) out.push_back({id, "name", std::nullopt, false});
    return out;
}

// An entry with a pack of the provider (id "P", version "V") when one is given.
ImportableInstance entry(const char* source, const char* loader,
                         std::optional<std::string> loader_version,
                         std::optional<std::string> provider) {
    ImportableInstance e;
    e.source = source;
    e.key = "k";
    e.name = "N";
    e.loader = loader;
    e.loader_version = std::move(loader_version);
    if (provider) {
        e.pack_provider = std::move(provider);
        e.pack_id = "P";
        e.pack_version = "V";
    }
    return e;
}

// Ids are "f-" and a slug: letters in lower case, each other character a dash, dashes at the ends
// removed. "Ünïcode9" thus becomes "-n-code9" and then "n-code9"; a two-byte letter gives one
// dash, and inner double dashes stay. An empty slug becomes "folder". A taken id gets the first
// free counter from 1, so with the plain id, 1 and 3 in use the result ends in 2.
TEST(GroupFolderId, SlugAndCounter) {
    struct Case {
        const char* group;
        std::vector<InstanceFolder> existing;
        const char* id;
    } cases[] = {
        {"My Mods", {}, "f-my-mods"},
        {"My-Mods", folders({"f-my-mods"}), "f-my-mods-1"},
        {"My Mods", folders({"f-my-mods", "f-my-mods-1", "f-my-mods-3"}), "f-my-mods-2"},
        {"!!!", {}, "f-folder"},
        {"", folders({"f-folder"}), "f-folder-1"},
        {" A--b ", {}, "f-a--b"},
        {"aÄb€", {}, "f-a-b"},
        {"Ünïcode9", {}, "f-n-code9"},
    };
    for (const Case& c : cases) EXPECT_EQ(group_folder_id(c.group, c.existing), c.id) << c.group;
}

// Covers a full entry with a known pack, a bare one that shows the defaults, and a table of loader
// and provider names.
TEST(ImportedInstanceRecord, MapsLoaderPackAndIcon) {
    ImportableInstance neo = entry("modrinth", "neoforge", "21.1.77", "modrinth");
    neo.minecraft = "1.21.1";
    neo.icon = "data:image/png;base64,QQ==";
    const Instance a = imported_instance_record(neo, "id", "Name");
    EXPECT_EQ(a.id, "id");
    EXPECT_EQ(a.name, "Name");
    EXPECT_EQ(a.minecraft_version, "1.21.1");
    EXPECT_EQ(a.loader, LoaderKind::NeoForge);
    EXPECT_EQ(a.loader_version, LoaderVersion::exact("21.1.77"));
    EXPECT_EQ(a.pack.value, (PackSource{PackSource::Modrinth{"P", "V"}}.value));
    // An entry with a recognised pack is locked to it and pins open_settings; the vanilla entry
    // below, without a pack, gets neither.
    EXPECT_TRUE(a.modpack_locked);
    EXPECT_EQ(a.pinned_settings, std::vector<std::string>{"open_settings"});
    EXPECT_EQ(a.icon, "data:image/png;base64,QQ==");
    EXPECT_TRUE(a.global_files_enabled);
    EXPECT_FALSE(a.show_news || a.show_playercount || a.featured || a.pinned || a.shared_origin);
    EXPECT_EQ(a.folder_id, std::nullopt);

    // With no loader version and no icon the record falls back to the stable version and the
    // built-in box icon.
    ImportableInstance vanilla = entry("prism", "vanilla", std::nullopt, std::nullopt);
    vanilla.notes = "n";
    const Instance b = imported_instance_record(vanilla, "id", "N");
    EXPECT_EQ(b.loader, LoaderKind::Vanilla);
    EXPECT_EQ(b.loader_version, LoaderVersion::stable());
    EXPECT_EQ(b.pack, PackSource{});
    EXPECT_FALSE(b.modpack_locked);
    EXPECT_TRUE(b.pinned_settings.empty());
    EXPECT_EQ(b.icon, "builtin:box");
    EXPECT_EQ(b.notes, "n");

    // Loader names are matched with their case, so "Fabric" ends up as Vanilla while its pack is
    // still mapped. An unknown provider leaves the pack source empty, even though an id and a
    // version are given.
    struct Case {
        const char* loader;
        const char* provider;
        LoaderKind kind;
        PackSource pack;
    } cases[] = {
        {"forge", "curseforge", LoaderKind::Forge, PackSource{PackSource::Curseforge{"P", "V"}}},
        {"fabric", "other", LoaderKind::Fabric, PackSource{}},
        {"quilt", "modrinth", LoaderKind::Quilt, PackSource{PackSource::Modrinth{"P", "V"}}},
        {"Fabric", "curseforge", LoaderKind::Vanilla, PackSource{PackSource::Curseforge{"P", "V"}}},
    };
    for (const Case& c : cases) {
        // The loader version is an empty string here, not a missing one, and must also give
        // stable.
        const Instance r =
            imported_instance_record(entry("prism", c.loader, "", c.provider), "i", "n");
        EXPECT_EQ(r.loader, c.kind) << c.loader;
        EXPECT_EQ(r.loader_version, LoaderVersion::stable()) << c.loader;
        EXPECT_EQ(r.pack, c.pack) << c.provider;
    }
}

// The folders are added from least to most preferred, so each check shows the new one winning over
// those already there: the instance folder itself, then minecraft, then .minecraft.
TEST(SourceGameFolder, PrefersDotMinecraft) {
    test_kit::TempDir dir;
    const fs::path inst = dir.path() / "inst";
    ImportableInstance prism = entry("prism", "vanilla", std::nullopt, std::nullopt);
    prism.path = inst.string();
    EXPECT_EQ(source_game_folder(prism), inst);
    fs::create_directories(inst / "minecraft");
    EXPECT_EQ(source_game_folder(prism), inst / "minecraft");
    fs::create_directories(inst / ".minecraft");
    EXPECT_EQ(source_game_folder(prism), inst / ".minecraft");
    // A Modrinth profile is itself the game folder, so the .minecraft inside it is ignored.
    ImportableInstance modrinth = prism;
    modrinth.source = "modrinth";
    EXPECT_EQ(source_game_folder(modrinth), inst);
}

TEST(CopyInstanceTree, LeavesOutLogsAndFollowsLinks) {
    test_kit::TempDir dir;
    const fs::path src = dir.path() / "src";
    const fs::path dst = dir.path() / "dst";
    write_file(src / "options.txt", "o");
    write_file(src / "logs" / "latest.log", "l");
    write_file(src / "crash-reports" / "c.txt", "c");
    write_file(src / ".DS_Store", "d");
    // The names left out at the top are left out at depth too.
    write_file(src / "config" / "mod" / "logs" / "x.log", "l");
    write_file(src / "config" / "mod" / ".DS_Store", "d");
    // The name decides, not the type: a plain file called crash-reports is skipped as well.
    write_file(src / "config" / "mod" / "crash-reports", "a file of that name");
    // The match is case-sensitive, so "Logs" is copied.
    write_file(src / "config" / "Logs" / "kept.log", "k");
    write_file(src / "run.sh", "#!/bin/sh\n");
    fs::permissions(src / "run.sh", fs::perms::owner_all);
    write_file(dir.path() / "outside" / "shared.txt", "s");
    fs::create_directory_symlink(dir.path() / "outside", src / "linked");
    fs::create_symlink(src / "options.txt", src / "options-link.txt");
    // Following this link would lead into the same tree again without end, so it must be left out
    // while the link to the outside folder is followed.
    fs::create_directory_symlink(src, src / "config" / "loop");  // back up the path
    // Opening a FIFO to read it blocks until a writer comes; the copy has to pass over it and
    // still succeed.
    ASSERT_EQ(::mkfifo((src / "pipe").c_str(), 0600), 0);

    ASSERT_TRUE(copy_instance_tree(src, dst));
    std::vector<std::string> copied;
    for (auto it = fs::recursive_directory_iterator(dst); it != fs::recursive_directory_iterator();
         ++it) {
        // Links arrive as real files and folders, so the copy does not depend on the source tree.
        EXPECT_FALSE(it->is_symlink()) << it->path();
        copied.push_back(fs::relative(it->path(), dst).string());
    }
    // Byte order puts "config/Logs" before "config/mod". The latter is created although everything
    // in it was left out.
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, (std::vector<std::string>{"config", "config/Logs", "config/Logs/kept.log",
                                                "config/mod", "linked", "linked/shared.txt",
                                                "options-link.txt", "options.txt", "run.sh"}));
    EXPECT_EQ(test_kit::contents(dst / "options-link.txt"), "o");
    // The permission bits come along, so the script stays executable.
    EXPECT_EQ(fs::status(dst / "run.sh").permissions() & fs::perms::all, fs::perms::owner_all);

    // A link whose target is gone cannot be copied: the copy fails.
    fs::create_symlink(dir.path() / "nothing", src / "dangling");
    EXPECT_FALSE(copy_instance_tree(src, dir.path() / "dst2"));
    // A source folder that does not exist is a failure, not an empty copy.
    EXPECT_FALSE(copy_instance_tree(dir.path() / "missing", dir.path() / "dst3"));
}

class ImportFailure : public testing::TempHome {};

// Imports two instances of which the second fails. The first must stay stored, and its group
// folder must be in the settings, or its folder_id would point to nothing.
TEST_F(ImportFailure, SavesTheFoldersOfStoredInstances) {
    const fs::path prism = root_ / "data" / "PrismLauncher";
    write_file(prism / "instgroups.json",
               R"({"groups": {"Good": {"instances": ["good"]}, "Bad": {"instances": ["bad"]}}})");
    for (const char* name : {"good", "bad"}) {
        write_file(prism / "instances" / name / "instance.cfg",
                   std::string("[General]\nname=") + name + "\n");
        write_file(prism / "instances" / name / "mmc-pack.json", "{}");
        write_file(prism / "instances" / name / ".minecraft" / "options.txt", "o");
    }
    // The dangling link makes the copy of "bad" fail. "good" is named first in the import call, so
    // it is already stored by then.
    fs::create_symlink(root_ / "gone", prism / "instances" / "bad" / ".minecraft" / "dangling");
    const CoreContext core{.data_dir = data_};
    LauncherSettings settings;
    // A folder the user already has must survive the import unchanged and keep its place.
    settings.instance_folders.push_back({"f-mine", "Mine", "#fff", true});
    ASSERT_TRUE(store_settings(core, settings));

    auto imported = import_external_instances(core, {"prism:good", "prism:bad"});
    ASSERT_FALSE(imported);
    // The error names the target folder, which is called minecraft although the source folder is
    // .minecraft.
    EXPECT_TRUE(imported.error().message().starts_with(
        "i/o error on " + (data_ / "instances" / "bad" / "minecraft").string() + ": "))
        << imported.error().message();
    const auto stored = load_instance(data_, "good");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->folder_id, "f-good");
    // The failed instance leaves no record that could be loaded later.
    EXPECT_FALSE(instance_exists(data_, "bad"));
    const auto after = load_settings(data_);
    ASSERT_TRUE(after);
    // The new folder is appended after the existing one. "Bad" gets none, since no instance of
    // that group was stored.
    EXPECT_EQ(after->instance_folders,
              (std::vector<InstanceFolder>{{"f-mine", "Mine", "#fff", true},
                                           {"f-good", "Good", std::nullopt, false}}));
}

}  // namespace
}  // namespace vexora
