#include "platform/staged_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "test_kit/files.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;
using test_kit::contents;
using test_kit::TempDir;
using test_kit::write_file;

std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(StagedFile, TargetChangesOnlyAtCommitAndNothingStaysBehind) {
    TempDir temp;
    const fs::path target = temp.path() / "a" / "b" / "mod.jar";
    {
        auto staged = StagedFile::create(target);
        ASSERT_TRUE(staged) << staged.error().message();
        EXPECT_EQ(staged->path().parent_path(), target.parent_path());
        EXPECT_EQ(staged_file_writer(staged->path().filename().string()), ::getpid());
        ASSERT_TRUE(staged->write("half"));
        EXPECT_FALSE(fs::exists(target));
    }  // dropped before commit
    EXPECT_TRUE(names(target.parent_path()).empty());

    write_file(target, "old");
    auto staged = StagedFile::create(target);
    ASSERT_TRUE(staged);
    auto second = StagedFile::create(target);  // two writers of one target never share a file
    ASSERT_TRUE(second);
    EXPECT_NE(staged->path(), second->path());
    ASSERT_TRUE(staged->write("new"));
    EXPECT_EQ(contents(target), "old");
    ASSERT_TRUE(staged->commit());
    EXPECT_EQ(contents(target), "new");
    second = StagedFile::create(temp.path() / "other");
    EXPECT_EQ(names(target.parent_path()), std::vector<std::string>{"mod.jar"});

    ASSERT_TRUE(write_staged(target, "third"));
    EXPECT_EQ(contents(target), "third");
    EXPECT_EQ(names(target.parent_path()), std::vector<std::string>{"mod.jar"});

    // A folder where the target's folder should be.
    write_file(temp.path() / "blocker", "x");
    EXPECT_FALSE(write_staged(temp.path() / "blocker" / "f", "x"));
}

TEST(StagedFile, StalePartFilesOfEndedWritersOnly) {
    TempDir temp;
    const std::string dead = std::to_string(test_kit::ended_pid());
    const std::string live = std::to_string(::getpid());
    const std::vector<std::string> stale = {
        "client.jar.part." + dead + ".0",
        "x.part.1.jar.part." + dead + ".17",  // the target's own name may look like one
        "index.json.part." + dead + ".1718000000123456789",
    };
    std::vector<std::string> kept = {
        "client.jar",
        "client.jar.part." + live + ".0",  // its writer still runs
        "client.jar.part." + dead,
        "client.jar.part." + dead + ".",
        "client.jar.part." + dead + ".1x",
        "client.jar.part.." + dead,
        ".part." + dead + ".1",
        "pack.part",
        "client.jar.part.0.1",
        "client.jar.tmp-" + dead + "-1",
    };
    for (const auto& name : stale) write_file(temp.path() / name, "partial");
    for (const auto& name : kept) write_file(temp.path() / name, "keep");
    fs::create_directories(temp.path() / ("dir.part." + dead + ".1") / ("x.part." + dead + ".1"));
    fs::create_symlink(temp.path() / "client.jar", temp.path() / ("link.part." + dead + ".1"));
    kept.push_back("dir.part." + dead + ".1");
    kept.push_back("link.part." + dead + ".1");
    std::sort(kept.begin(), kept.end());

    EXPECT_EQ(remove_stale_part_files(temp.path()), stale.size());
    EXPECT_EQ(names(temp.path()), kept);
    EXPECT_EQ(remove_stale_part_files(temp.path()), 0u);
    EXPECT_FALSE(remove_stale_part_files(temp.path() / "missing"));
}

// Told the targets it writes, the sweep leaves a look-alike that is no part file of theirs.
TEST(StagedFile, StalePartFilesOfNamedTargetsOnly) {
    TempDir temp;
    const std::string dead = std::to_string(test_kit::ended_pid());
    for (const auto& name :
         {"client.jar.part." + dead + ".0", "x.part.1.jar.part." + dead + ".17",
          "notes.part." + dead + ".2", "client.jar.part." + std::to_string(::getpid()) + ".1"})
        write_file(temp.path() / name, "partial");
    const std::set<std::string, std::less<>> targets = {"client.jar", "x.part.1.jar", "notes.txt"};
    EXPECT_EQ(remove_stale_part_files_of(temp.path(), targets), 2u);
    EXPECT_EQ(names(temp.path()),
              (std::vector<std::string>{"client.jar.part." + std::to_string(::getpid()) + ".1",
                                        "notes.part." + dead + ".2"}));
}

}  // namespace
}  // namespace platform
