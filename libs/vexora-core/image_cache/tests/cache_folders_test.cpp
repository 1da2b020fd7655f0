/*
 * Runs the counting and clearing of cache folders on real files in a temporary data folder. One
 * test fills the folders and a neighbouring cache, compares the totals, then clears and looks at
 * what remains; the other blocks the middle folder to see where clearing stops.
 */
#include "vexora-core/image_cache/cache_folders.hpp"

#include <gtest/gtest.h>

#include "test_kit/files.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

TEST(CacheFolders, SizeCountsThreeFoldersWithoutLinks) {
    test_kit::TempDir temp;
    const fs::path& data = temp.path();
    EXPECT_EQ(cache_total_size(data), 0u);
    // The three files hold 5, 3 and 2 bytes, which make the total of 10 expected below; b.json
    // lies one level deeper to exercise the recursion.
    test_kit::write_file(modrinth_cache_dir(data) / "a.json", "12345");
    test_kit::write_file(curseforge_cache_dir(data) / "deep" / "b.json", "123");
    test_kit::write_file(image_cache_dir(data) / "c.png", "12");
    // Not counted: another cache, and a link to a large file.
    test_kit::write_file(modpack_cache_dir(data) / "p.zip", "123456789");
    fs::create_symlink(modpack_cache_dir(data) / "p.zip", image_cache_dir(data) / "link.png");
    fs::create_directory_symlink(modpack_cache_dir(data), image_cache_dir(data) / "linkdir");
    // Following both links would add the nine bytes of p.zip twice and give 20.
    EXPECT_EQ(dir_size(image_cache_dir(data)), 2u);
    EXPECT_EQ(dir_size(data / "missing"), 0u);
    EXPECT_EQ(cache_total_size(data), 10u);

    auto left = clear_caches(data);
    ASSERT_TRUE(left) << left.error().message();
    EXPECT_EQ(*left, 0u);
    for (const auto& folder : cache_folders(data)) EXPECT_FALSE(fs::exists(folder)) << folder;
    EXPECT_TRUE(fs::exists(modpack_cache_dir(data) / "p.zip"));
    EXPECT_EQ(clear_caches(data), 0u);
}

TEST(CacheFolders, ClearStopsAtTheFirstFolderItCannotRemove) {
    test_kit::TempDir temp;
    const fs::path& data = temp.path();
    test_kit::write_file(modrinth_cache_dir(data) / "a.json", "1");
    // A plain file takes the name of the second folder, so the first is already removed and the
    // third not yet reached when clearing stops.
    test_kit::write_file(curseforge_cache_dir(data), "a file where the folder goes");
    test_kit::write_file(image_cache_dir(data) / "c.png", "12");
    auto left = clear_caches(data);
    ASSERT_FALSE(left);
    EXPECT_EQ(left.error().message(), "i/o error on " + curseforge_cache_dir(data).string() +
                                          ": Not a directory (os error 20)");
    EXPECT_FALSE(fs::exists(modrinth_cache_dir(data)));
    EXPECT_TRUE(fs::exists(image_cache_dir(data) / "c.png"));
}

}  // namespace
}  // namespace vexora
