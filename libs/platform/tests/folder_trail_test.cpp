#include "platform/folder_trail.hpp"

#include <gtest/gtest.h>

#include "test_kit/files.hpp"

namespace fs = std::filesystem;

TEST(FolderTrailTest, RefusesAFolderAlreadyOnTheTrailThroughALink) {
    test_kit::TempDir dir("folder-trail");
    fs::create_directories(dir.path() / "a" / "b");
    fs::create_directory_symlink(dir.path() / "a", dir.path() / "a" / "b" / "up");
    platform::FolderTrail trail;
    auto a = trail.enter(dir.path() / "a");
    ASSERT_TRUE(a);
    {
        auto b = trail.enter(dir.path() / "a" / "b");
        ASSERT_TRUE(b);
        EXPECT_FALSE(trail.enter(dir.path() / "a" / "b" / "up"));
        EXPECT_FALSE(trail.enter(dir.path() / "missing"));
    }
    // Leaving b takes it off the trail: a sibling walk may enter it again.
    EXPECT_TRUE(trail.enter(dir.path() / "a" / "b"));
}
