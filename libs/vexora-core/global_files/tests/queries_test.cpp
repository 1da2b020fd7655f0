// The symbolic-link probe and the global-files picker tree on real folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "json/codec.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/global_files/global_files_queries.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

// The error code turns a missing folder into an empty list, so an empty result doesn't prove that
// the folder exists. Names are sorted because directory order is unspecified.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

class GlobalFilesQueries : public testing::TempHome {
protected:
    void write_settings(bool enabled) {
        test_kit::write_file(data_ / "settings.json", std::string(R"({"global_files_enabled":)") +
                                                          (enabled ? "true" : "false") + "}");
    }
    void make_instance(const std::string& id) {
        Instance instance;
        instance.id = id;
        instance.name = id;
        instance.minecraft_version = "1.21.1";
        // In a helper, ASSERT_TRUE returns only from the helper; the calling test is marked failed
        // but runs on.
        ASSERT_TRUE(create_instance(data_, instance));
    }
    fs::path game(const std::string& id) const { return data_ / "instances" / id / "minecraft"; }
};

TEST_F(GlobalFilesQueries, ProbeMakesBothLinksAndLeavesNothing) {
    const auto support = probe_symlink_support(data_);
    EXPECT_EQ(json::to_text(support, json::Layout::Compact),
              R"({"windows":false,"supported":true,"error":null})");
    EXPECT_TRUE(names_in(global_files_dir(data_)).empty());
}

TEST_F(GlobalFilesQueries, ProbeFailureIsAnsweredAndCleanedUp) {
    const fs::path blocker = global_files_dir(data_);
    // A plain file takes the place of the folder the probe works in, so its first folder creation
    // fails. The error arrives inside the answer and the blocking file must stay untouched.
    test_kit::write_file(blocker, "not a folder");
    const auto support = probe_symlink_support(data_);
    EXPECT_FALSE(support.windows);
    EXPECT_FALSE(support.supported);
    ASSERT_TRUE(support.error);
    // The probe folder's name has a variable part, so the text before and after it is checked
    // separately.
    EXPECT_TRUE(support.error->starts_with("i/o error on " + blocker.string() + "/.symlink-probe-"))
        << *support.error;
    EXPECT_TRUE(support.error->find("/target-directory: ") != std::string::npos) << *support.error;
    EXPECT_EQ(test_kit::contents(blocker), "not a folder");
    EXPECT_EQ(names_in(data_ / "shared"), std::vector<std::string>{"global-files"});
}

TEST_F(GlobalFilesQueries, TreeChecksTheSettingFirstThenTheInstance) {
    auto message = [&](const std::string& id) {
        auto tree = global_files_tree(data_, id);
        return tree ? json::to_text(*tree, json::Layout::Compact) : tree.error().message();
    };
    // The instance doesn't exist either, so this message shows that the setting is checked first.
    // Nothing has enabled it yet, and that counts as disabled.
    EXPECT_EQ(message("nobody"), "modpack error: Global Files is disabled in launcher settings");
    write_settings(true);
    EXPECT_EQ(message("nobody"), "instance 'nobody' was not found");
    EXPECT_EQ(message("../x"), "instance '../x' was not found");
    make_instance("a");
    // An instance whose game folder is gone still gives an empty tree, not an error.
    fs::remove_all(game("a"));
    EXPECT_EQ(message("a"), "[]");
}

// The exclusion is by exact case and top level only: "saves" goes, "Saves" and "config/saves"
// stay. Both spellings are created side by side, which needs a case-sensitive file system.
TEST_F(GlobalFilesQueries, TreeLeavesOutTheGameFoldersAtTheTopOnly) {
    write_settings(true);
    make_instance("a");
    for (const char* file : {"saves/w/level.dat", "Saves/w/level.dat", "versions/v.json",
                             "Versions/v.json", "assets/i.json", "libraries/l.jar", "runtime/r",
                             "natives/n.so", "webcache/c", "crash-reports/c.txt",
                             "config/saves/keep.txt", "config/versions/keep.txt", "options.txt"})
        test_kit::write_file(game("a") / file, "x");
    auto tree = global_files_tree(data_, "a");
    ASSERT_TRUE(tree) << tree.error().message();
    std::vector<std::string> top;
    for (const auto& node : *tree) top.push_back(node.name);
    // Capitals sort before lowercase letters, which puts "config" at index 2 for the checks below.
    EXPECT_EQ(top, (std::vector<std::string>{"Saves", "Versions", "config", "options.txt"}));
    // Stops the test on a wrong count, since the next lines index both children directly.
    ASSERT_EQ((*tree)[2].children.size(), 2u);
    EXPECT_EQ((*tree)[2].children[0].rel_path, "config/saves");
    EXPECT_EQ((*tree)[2].children[1].rel_path, "config/versions");
}

}  // namespace
}  // namespace vexora
