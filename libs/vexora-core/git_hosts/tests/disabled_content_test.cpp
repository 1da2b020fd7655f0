/*
 * Checks the pass that turns disabled content back on, using real files in a temporary data
 * directory. Each test lays out one instance's game folder, runs the pass through the fixture, and
 * then reads names and contents back. Distinct file contents show which file ended up under which
 * name.
 */
#include "vexora-core/git_hosts/disabled_content.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_kit/files.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

class DisabledContentTest : public testing::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        core_.data_dir = data_;
        game_ = data_ / "instances" / "one" / "minecraft";
    }
    // Sets just the instance id and the core context; the pass works out the game folder from
    // these, so it must match the path built in SetUp.
    void enable() {
        InstanceContext context;
        context.instance_id = "one";
        context.core = &core_;
        enable_disabled_content(context);
    }
    fs::path at(const char* relative) const { return game_ / relative; }

    CoreContext core_;
    fs::path game_;
};

TEST_F(DisabledContentTest, TurnsOnWhatHasExactlyTheDisabledExtensionUnlessTheNameIsTaken) {
    test_kit::write_file(at("mods/a.jar.disabled"), "a");
    // Both names exist, so neither file may be moved or overwritten: the differing contents would
    // reveal a swap.
    test_kit::write_file(at("mods/b.jar.disabled"), "old b");
    test_kit::write_file(at("mods/b.jar"), "b");
    test_kit::write_file(at("mods/c.jar.DISABLED"), "c");
    test_kit::write_file(at("mods/.disabled"), "dot");
    // A link whose target is gone still takes the name.
    fs::create_symlink("nowhere", at("mods/d.jar"));
    test_kit::write_file(at("mods/d.jar.disabled"), "d");
    // A folder can be disabled as well; renaming it carries its contents along.
    test_kit::write_file(at("resourcepacks/Faithful.disabled/pack.mcmeta"), "{}");
    // The extension matches here, but config is not among the folders the pass handles.
    test_kit::write_file(at("config/e.txt.disabled"), "elsewhere");

    enable();

    EXPECT_EQ(test_kit::contents(at("mods/a.jar")), "a");
    EXPECT_FALSE(fs::exists(at("mods/a.jar.disabled")));
    EXPECT_EQ(test_kit::contents(at("mods/b.jar")), "b");
    EXPECT_EQ(test_kit::contents(at("mods/b.jar.disabled")), "old b");
    EXPECT_EQ(test_kit::contents(at("mods/c.jar.DISABLED")), "c");
    EXPECT_EQ(test_kit::contents(at("mods/.disabled")), "dot");
    EXPECT_TRUE(fs::is_symlink(at("mods/d.jar")));
    EXPECT_EQ(test_kit::contents(at("mods/d.jar.disabled")), "d");
    EXPECT_EQ(test_kit::contents(at("resourcepacks/Faithful/pack.mcmeta")), "{}");
    EXPECT_EQ(test_kit::contents(at("config/e.txt.disabled")), "elsewhere");
    EXPECT_FALSE(fs::exists(at("shaderpacks")));
}

TEST_F(DisabledContentTest, MissingFoldersAndABareContextAreNoFailure) {
    enable();  // no game folder at all
    test_kit::write_file(at("shaderpacks/s.zip.disabled"), "s");
    // The folder now exists, so the same call that had nothing to do before renames the file.
    enable();
    EXPECT_EQ(test_kit::contents(at("shaderpacks/s.zip")), "s");
    enable_disabled_content(InstanceContext{});  // no core context: nothing to do
}

}  // namespace
}  // namespace vexora
