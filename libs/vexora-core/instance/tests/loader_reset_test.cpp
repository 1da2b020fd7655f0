/*
 * Checks that resetting the mod loader deletes just the one version folder that the instance's
 * saved state names and leaves the rest of shared/versions in place. The fixture plants look-alike
 * neighbours, a test writes the state, and listings of the tree from before and after the call are
 * compared. The state is read back from disk, so it has to be written before the call. A missing
 * state means nothing to do, while one that does not load is an error.
 */
#include "vexora-core/instance/loader_reset.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <vector>

#include "packwiz/state/manifest.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/instance/instance_manifest.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

class LoaderReset : public testing::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        core_.data_dir = data_;
        versions_ = data_ / "shared/versions";
        state_ = data_ / "instances/pack/packwiz.json";
        // Neighbours that a loose match on 21.1.77 would take along: 21.1.7 is a prefix of it,
        // 21.1.770 begins with it, and the last one adds .json to the folder name.
        for (const char* keep : {"neoforge-21.1.7/neoforge-21.1.7.json", "neoforge-21.1.770/x.jar",
                                 "1.21.1/1.21.1.jar", "neoforge-21.1.77.json/x"})
            touch(versions_ / keep);
    }
    static void touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
    void record(std::optional<std::string> neoforge) {
        packwiz::Manifest m;
        m.neoforge_version = std::move(neoforge);
        ASSERT_TRUE(packwiz::save_manifest(m, state_));
    }
    InstanceContext context() { return instance_context(core_, "pack"); }
    // Every entry below shared/versions, relative to it.
    std::set<std::string> tree() {
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(versions_))
            out.insert(fs::relative(e.path(), versions_).string());
        return out;
    }
    CoreContext core_;
    fs::path versions_;
    fs::path state_;
};

TEST_F(LoaderReset, RemovesOnlyTheRecordedVersionFolder) {
    auto before = tree();
    touch(versions_ / "neoforge-21.1.77/neoforge-21.1.77.json");
    touch(versions_ / "neoforge-21.1.77/libraries/a/b.jar");
    record("21.1.77");
    EXPECT_EQ(installed_neoforge_version(context()), "21.1.77");

    ASSERT_TRUE(reinstall_loader_files(context()));
    EXPECT_EQ(tree(), before);
    EXPECT_TRUE(fs::exists(state_));

    // Already gone: nothing to do, no error.
    ASSERT_TRUE(reinstall_loader_files(context()));
    EXPECT_EQ(tree(), before);
}

TEST_F(LoaderReset, WithoutARecordedVersionTouchesNothing) {
    auto before = tree();
    ASSERT_TRUE(reinstall_loader_files(context()));  // no state at all
    // A state that loads but names no version ends the same way as no state: success, with nothing
    // deleted.
    record(std::nullopt);
    ASSERT_TRUE(reinstall_loader_files(context()));
    EXPECT_EQ(installed_neoforge_version(context()), std::nullopt);
    EXPECT_EQ(tree(), before);
}

TEST_F(LoaderReset, RecordedTextsThatAreNotPlainVersionsDeleteNothing) {
    // These are folders that gluing a text from the list below onto "neoforge-" would reach:
    // "../x" gives neoforge-../x, where "neoforge-.." is an ordinary folder name. Without them a
    // wrong deletion would find nothing and go unnoticed.
    for (const char* target :
         {"neoforge-../x/y", "neoforge-a/b/c", "neoforge-/x", "neoforge-.hidden/x", "neoforge--x/y",
          "neoforge-x/y", "neoforge-+x/y"})
        touch(versions_ / target);
    touch(data_ / "shared/z");
    auto before = tree();
    // The explicit length 3 keeps the zero byte inside the text; cut off at that byte, it would
    // name the planted neoforge-x.
    for (const std::string& hostile :
         std::vector<std::string>{"../x", "a/b", "", ".hidden", "-x", std::string("x\0y", 3), "+x",
                                  "..", "../..", "../../z", "x y", "21.1.77\n"}) {
        record(hostile);
        EXPECT_TRUE(reinstall_loader_files(context())) << hostile;
        EXPECT_EQ(tree(), before) << hostile;
    }
    EXPECT_TRUE(fs::exists(data_ / "shared/z"));
}

TEST_F(LoaderReset, AStateThatDoesNotLoadIsTheFailure) {
    touch(versions_ / "neoforge-21.1.77/x.jar");
    auto before = tree();
    fs::create_directories(state_.parent_path());
    std::ofstream(state_) << R"({"neoforge_version":"21.1.77","complete":null})";
    auto broken = reinstall_loader_files(context());
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().kind(), CoreError::Kind::Modpack);
    EXPECT_EQ(broken.error().message(),
              "modpack error: parse manifest: invalid type: null, expected a boolean at line 1 "
              "column 45");
    // The version query has no error to return, so a state that does not load looks like no
    // recorded version here.
    EXPECT_EQ(installed_neoforge_version(context()), std::nullopt);
    EXPECT_EQ(tree(), before);

    // A folder in the state's place fails on reading, which gives an i/o error instead of a parse
    // error.
    fs::remove(state_);
    fs::create_directory(state_);
    auto unreadable = load_instance_manifest(context());
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error().message(),
              "modpack error: i/o error on " + state_.string() + ": Is a directory (os error 21)");
}

}  // namespace
}  // namespace vexora
