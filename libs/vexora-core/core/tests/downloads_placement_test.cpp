/*
 * Exercises the naming of finished downloads in a real folder, where a file is moved to the first
 * free numbered name, and the choice between the Downloads folder and the data folder.
 */
#include "vexora-core/core/downloads_placement.hpp"

#include <gtest/gtest.h>

#include "test_kit/files.hpp"
#include "test_kit/scoped_env.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

TEST(DownloadsPlacement, TakesTheFirstFreeNameAndReplacesNothing) {
    test_kit::TempDir dir;
    const fs::path folder = dir.path();
    test_kit::write_file(folder / "skin.png", "old");
    // A dangling link looks absent to fs::exists, which follows links, yet its name must count as
    // used.
    fs::create_symlink(folder / "nowhere", folder / "skin (2).png");  // dangling, still taken
    struct Case {
        unsigned first;
        const char* expected;
    };
    // The rounds build on each other. The first starts at 2, finds the link there and takes 3; the
    // second finds 2 and 3 used and takes 4; the last starts at 1, which is free.
    for (Case c : {Case{2, "skin (3).png"}, Case{2, "skin (4).png"}, Case{1, "skin (1).png"}}) {
        test_kit::write_file(folder / ".finished", c.expected);
        auto placed =
            place_without_replacing(folder / ".finished", folder, "skin", ".png", c.first);
        ASSERT_TRUE(placed) << placed.error().message();
        EXPECT_EQ(*placed, folder / c.expected);
        EXPECT_EQ(test_kit::contents(*placed), c.expected);
    }
    EXPECT_EQ(test_kit::contents(folder / "skin.png"), "old");
    EXPECT_TRUE(fs::is_symlink(folder / "skin (2).png"));
    // The source is gone after placing, so the file was moved and not copied.
    EXPECT_FALSE(fs::exists(folder / ".finished"));

    auto missing = place_without_replacing(folder / ".gone", folder, "x", ".zip", 1);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);
}

TEST(DownloadsPlacement, DownloadsFolderOnlyWhenItExists) {
    test_kit::TempHome home;
    fs::path data = home.root() / "data";
    // The data folder is never created here, so the fallback is returned without having to exist.
    EXPECT_EQ(downloads_or_data_dir(data), data);
    fs::create_directories(home.home() / "Downloads");
    EXPECT_EQ(downloads_or_data_dir(data), home.home() / "Downloads");
}

}  // namespace
}  // namespace vexora
