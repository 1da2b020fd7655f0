#include "platform/file_io.hpp"

#include <gtest/gtest.h>

#include "test_kit/files.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;
using test_kit::contents;
using test_kit::TempDir;
using test_kit::write_file;

// A name already taken, by a file or by a link, is left as it was by the opens that promise it.
TEST(OpenFile, ExclusiveAndNoFollowOpensLeaveATakenNameAlone) {
    TempDir temp;
    const fs::path file = temp.path() / "file";
    const fs::path link = temp.path() / "link";
    const fs::path dangling = temp.path() / "dangling";
    write_file(file, "old");
    fs::create_symlink("file", link);
    fs::create_symlink("nowhere", dangling);

    EXPECT_EQ(open_file(file, OpenMode::write_new).error(), std::errc::file_exists);
    EXPECT_EQ(open_file(dangling, OpenMode::write_new).error(), std::errc::file_exists);
    EXPECT_FALSE(fs::exists(temp.path() / "nowhere"));
    for (OpenMode how : {OpenMode::read, OpenMode::write_truncate})
        EXPECT_EQ(open_file(link, how, {.no_follow = true}).error(),
                  std::errc::too_many_symbolic_link_levels);
    ASSERT_TRUE(open_file(link, OpenMode::read_write_create));
    EXPECT_EQ(contents(file), "old");
}

}  // namespace
}  // namespace platform
