#include "platform/folder_listing.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "test_kit/files.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;
using test_kit::TempDir;
using test_kit::write_file;

// Each entry once, without "." and "..", looked at through the open folder with or without
// following links; a link in the folder's own place is not entered when that is refused.
TEST(FolderListing, ListsEachEntryAndLooksAtItThroughTheFolder) {
    TempDir temp;
    const fs::path folder = temp.path() / "folder";
    write_file(folder / "file", "12345");
    fs::create_directory(folder / "sub");
    fs::create_symlink("file", folder / "link");
    fs::create_symlink("nowhere", folder / "dangling");

    auto listing = FolderListing::open(folder);
    ASSERT_TRUE(listing) << listing.error().message();
    std::map<std::string, FileKind> own;
    std::map<std::string, FileKind> followed;
    while (const auto entry = listing->next()) {
        auto self = listing->info(*entry, Links::no_follow);
        ASSERT_TRUE(self) << entry->name;
        if (entry->kind != FileKind::unknown) {
            EXPECT_EQ(entry->kind, self->kind) << entry->name;
        }
        EXPECT_TRUE(own.emplace(entry->name, self->kind).second) << entry->name;
        auto target = listing->info(*entry, Links::follow);
        followed.emplace(entry->name, target ? target->kind : FileKind::unknown);
        if (entry->name == "file") {
            EXPECT_EQ(self->size, 5U);
        }
    }
    EXPECT_EQ(own, (std::map<std::string, FileKind>{{"dangling", FileKind::symlink},
                                                    {"file", FileKind::regular},
                                                    {"link", FileKind::symlink},
                                                    {"sub", FileKind::directory}}));
    EXPECT_EQ(followed["link"], FileKind::regular);
    EXPECT_EQ(followed["dangling"], FileKind::unknown);

    fs::create_directory_symlink(folder, temp.path() / "to-folder");
    EXPECT_TRUE(FolderListing::open(temp.path() / "to-folder"));
    EXPECT_FALSE(FolderListing::open(temp.path() / "to-folder", Links::no_follow));
    EXPECT_FALSE(FolderListing::open(folder / "file"));
}

}  // namespace
}  // namespace platform
