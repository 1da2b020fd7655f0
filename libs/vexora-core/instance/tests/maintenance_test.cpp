/*
 * Checks the upkeep of an existing instance: removing its installed game files while its record
 * stays, and switching named integrations on, off or away. The fixture creates one real instance
 * in a temporary data folder; the tests then plant files around it, make the call and look at what
 * is left on disk. Both operations turn down an id that is not a plain folder name, yet they
 * differ on a plain id without an instance: uninstalling succeeds, setting a switch fails. Switch
 * changes read the record, alter it and write it back, so they must not overlap.
 */
#include "vexora-core/instance/maintenance.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "vexora-core/instance/store.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

void touch(const path& p, std::string_view text = "x") {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

std::string read_text(const path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Maintenance : public testing::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        core_.data_dir = data_;
        Instance i;
        i.id = "pack";
        i.name = "Pack";
        i.minecraft_version = "1.20.1";
        ASSERT_TRUE(create_instance(data_, i));
        dir_ = data_ / "instances/pack";
    }
    // Reads the record from disk on each call, so the tests see what was saved and not a copy held
    // in memory.
    std::map<std::string, bool> integrations() {
        return load_instance(data_, "pack").value().integrations;
    }
    CoreContext core_;
    path dir_;
};

TEST_F(Maintenance, UninstallRemovesTheGameFilesAndKeepsTheRecord) {
    path outside = root_ / "shared-world";
    touch(outside / "level.dat");
    touch(dir_ / "minecraft/mods/a.jar");
    touch(dir_ / "minecraft/saves/w/level.dat");
    // Deleting a tree must remove a symbolic link as an entry of its own. Following this one would
    // empty a world that lies outside the instance.
    fs::create_directory_symlink(outside, dir_ / "minecraft/saves/linked");
    touch(dir_ / "packwiz.json", R"({"neoforge_version":"21.1.77"})");
    touch(dir_ / "user_content.json", "{}");
    touch(dir_ / "branding/icon-1.png");
    touch(data_ / "shared/versions/neoforge-21.1.77/neoforge-21.1.77.json");
    // Taken before the call and compared as text below, so even a rewrite with the same meaning
    // but another layout would show.
    std::string record = read_text(dir_ / "instance.json");

    ASSERT_TRUE(uninstall_game_files(core_, "pack"));
    EXPECT_FALSE(fs::exists(dir_ / "minecraft"));
    EXPECT_FALSE(fs::exists(dir_ / "packwiz.json"));
    EXPECT_FALSE(fs::exists(dir_ / "user_content.json"));
    EXPECT_TRUE(fs::exists(outside / "level.dat"));  // the link went, not what it points to
    EXPECT_TRUE(fs::exists(dir_ / "branding/icon-1.png"));
    // Other instances may share the loader version; only a failed state removal would let it go.
    EXPECT_TRUE(fs::exists(data_ / "shared/versions/neoforge-21.1.77/neoforge-21.1.77.json"));
    EXPECT_EQ(read_text(dir_ / "instance.json"), record);
    auto listed = list_instances(data_);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->front().id, "pack");
}

TEST_F(Maintenance, UninstallWithNothingInstalledSucceeds) {
    // Creating the instance also made this folder, so it has to go first to get the case with
    // nothing installed.
    fs::remove_all(dir_ / "minecraft");
    EXPECT_TRUE(uninstall_game_files(core_, "pack"));
    EXPECT_TRUE(fs::exists(dir_ / "instance.json"));

    fs::create_directories(dir_ / "minecraft/config");  // a game folder but no packwiz.json
    EXPECT_TRUE(uninstall_game_files(core_, "pack"));
    EXPECT_FALSE(fs::exists(dir_ / "minecraft"));

    EXPECT_TRUE(uninstall_game_files(core_, "ghost"));  // a plain id without an instance
}

TEST_F(Maintenance, UninstallRefusesIdsThatAreNotPlainNames) {
    // ".." would name <data>/minecraft; "pack/minecraft" a folder inside the game folder.
    touch(data_ / "minecraft/keep");
    // With "pack/minecraft" taken as an id, this is the game folder that would be deleted; it must
    // outlive the loop.
    touch(dir_ / "minecraft/minecraft/keep");
    // The backslash and the colon are separators or drive marks on Windows, and they are refused
    // on every platform. The empty id would name the instances folder itself.
    for (const char* id : {"..", "pack/minecraft", "pack\\x", "c:", ""}) {
        auto r = uninstall_game_files(core_, id);
        ASSERT_FALSE(r) << id;
        EXPECT_EQ(r.error().message(), std::string("instance '") + id + "' was not found");
    }
    EXPECT_TRUE(fs::exists(data_ / "minecraft/keep"));
    EXPECT_TRUE(fs::exists(dir_ / "minecraft/minecraft/keep"));
}

TEST_F(Maintenance, AGameFolderThatCannotBeRemovedFailsAndLeavesTheRest) {
    touch(dir_ / "minecraft/mods/a.jar");
    touch(dir_ / "packwiz.json", "{}");
    touch(dir_ / "user_content.json", "{}");
    // As a mount point inside the game folder would, for root too.
    const RemoveTree busy = [](const path&, std::error_code& error) {
        error = std::make_error_code(std::errc::device_or_resource_busy);
    };
    auto r = uninstall_game_files(core_, "pack", busy);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "i/o error on " + (dir_ / "minecraft").string() +
                                       ": Device or resource busy (os error 16)");
    // The game folder goes first and its failure ends the call. The state files are still there,
    // so the instance keeps describing the files that remain and the uninstall can be tried again.
    EXPECT_TRUE(fs::exists(dir_ / "packwiz.json"));
    EXPECT_TRUE(fs::exists(dir_ / "user_content.json"));
}

TEST_F(Maintenance, IntegrationSwitchesAreSetReplacedAndRemoved) {
    ASSERT_TRUE(set_instance_integration(core_, "pack", "discord", true));
    EXPECT_EQ(integrations(), (std::map<std::string, bool>{{"discord", true}}));
    // Switching off stores false under the key. Only an empty value, as used at the end of this
    // test, takes the key out.
    ASSERT_TRUE(set_instance_integration(core_, "pack", "discord", false));
    ASSERT_TRUE(
        set_instance_integration(core_, "pack", "Discord", true));  // keys are case-sensitive
    EXPECT_EQ(integrations(), (std::map<std::string, bool>{{"Discord", true}, {"discord", false}}));
    ASSERT_TRUE(set_instance_integration(core_, "pack", "discord", std::nullopt));
    EXPECT_EQ(integrations(), (std::map<std::string, bool>{{"Discord", true}}));
}

TEST_F(Maintenance, RemovingAnAbsentSwitchStillRewritesTheRecord) {
    auto record = load_instance(data_, "pack").value();
    // The compact text makes a save visible: the switches do not change, so the pretty layout can
    // only come from the record being written again.
    std::ofstream(dir_ / "instance.json")
        << serialize_Instance(record);  // compact, as no save writes it
    ASSERT_TRUE(set_instance_integration(core_, "pack", "absent", std::nullopt));
    EXPECT_EQ(read_text(dir_ / "instance.json"), serialize_Instance_pretty(record));
}

TEST_F(Maintenance, IntegrationOfAnUnknownOrUnreadableInstanceFails) {
    for (const char* id : {"ghost", "..", "pack/minecraft"}) {
        auto r = set_instance_integration(core_, id, "k", true);
        ASSERT_FALSE(r) << id;
        EXPECT_EQ(r.error().message(), std::string("instance '") + id + "' was not found");
    }
    // A refused change must not leave a folder for the unknown id behind.
    EXPECT_FALSE(fs::exists(data_ / "instances/ghost"));

    std::ofstream(dir_ / "instance.json") << "{broken";
    auto r = set_instance_integration(core_, "pack", "k", true);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().is(CoreError::Kind::Serialization)) << r.error().message();
    // The change stops at the failed load, so the unreadable text is kept for repair and not
    // replaced by a fresh record.
    EXPECT_EQ(read_text(dir_ / "instance.json"), "{broken");
}

TEST_F(Maintenance, ConcurrentSwitchChangesNeverLoseEachOther) {
    // The prefixes keep the two threads' keys apart, so a missing key means a lost change and not
    // one thread replacing the other's value.
    auto worker = [&](std::string prefix) {
        for (int n = 0; n < 50; ++n)
            ASSERT_TRUE(set_instance_integration(core_, "pack", prefix + std::to_string(n), true));
    };
    std::thread a(worker, "left-"), b(worker, "right-");
    a.join();
    b.join();
    auto held = integrations();
    // Two threads with 50 keys each give 100. If both read the same record before either wrote it,
    // the later write would drop the other's key and the count would fall short.
    EXPECT_EQ(held.size(), 100u);
    EXPECT_TRUE(held.contains("left-49") && held.contains("right-49") && held.contains("left-0"));
}

}  // namespace
}  // namespace vexora
