#include "platform/staged_change.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "test_kit/files.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;
using test_kit::contents;

ino_t inode(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Bytes streamed toward a file that holds something else, or the same, in pieces that cut
// across the comparison buffer (64 KiB) and the first difference.
TEST(StagedChange, WritesOnlyWhatDiffersAndReplacesItWhole) {
    const std::string big(200'000, 'a');
    std::string late = big;
    late[150'000] = 'b';
    const struct {
        const char* name;
        std::optional<std::string> before;  // none: no file
        std::string bytes;
        bool differs;
    } cases[] = {
        {"no file", std::nullopt, "new", true},
        {"no file, no bytes", std::nullopt, "", true},
        {"the same bytes", big, big, false},
        {"the same, both empty", "", "", false},
        {"a difference past the first buffer", big, late, true},
        {"a difference at the first byte", big, "b" + big.substr(1), true},
        {"the file is longer", big + "tail", big, true},
        {"the file is shorter", big.substr(0, 100'000), big, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_kit::TempDir dir;
        const fs::path target = dir.path() / "lib.so";
        if (c.before) test_kit::write_file(target, *c.before);
        const ino_t first = inode(target);
        auto change = StagedChange::begin(target);
        ASSERT_TRUE(change) << change.error().message();
        for (std::size_t at = 0; at < c.bytes.size(); at += 70'001)
            ASSERT_TRUE(change->write(std::string_view(c.bytes).substr(at, 70'001)));
        auto differs = change->differs();
        ASSERT_TRUE(differs) << differs.error().message();
        EXPECT_EQ(*differs, c.differs);
        if (*differs) {
            EXPECT_EQ(contents(target), c.before.value_or("<missing>")) << "before the commit";
            ASSERT_TRUE(change->commit());
            EXPECT_NE(inode(target), first) << "replaced, never written in place";
        } else {
            EXPECT_EQ(inode(target), first);
        }
        EXPECT_EQ(contents(target), c.bytes);
        std::vector<fs::path> left;
        for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path());
        EXPECT_EQ(left, std::vector<fs::path>{target}) << "no part file stays";
    }
}

// Another writer rewrites the file in place, same length, between two pieces of the stream:
// whatever it wrote, the committed file holds the streamed bytes and nothing of its.
TEST(StagedChange, AFileRewrittenUnderItIsReplacedByTheStream) {
    const std::string big(200'000, 'a');
    std::string late = big;
    late[150'000] = 'b';
    const struct {
        const char* name;
        std::string bytes;  // toward a file that holds `big`
    } cases[] = {
        {"the stream differs past the rewritten part", late},
        {"the stream agrees with the file as it was", big},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_kit::TempDir dir;
        const fs::path target = dir.path() / "lib.so";
        test_kit::write_file(target, big);
        // Written long ago, so that the rewrite shows in the file's time.
        const struct timespec old[2] = {{1'000'000, 0}, {1'000'000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, target.c_str(), old, 0), 0);
        auto change = StagedChange::begin(target);
        ASSERT_TRUE(change);
        ASSERT_TRUE(change->write(std::string_view(c.bytes).substr(0, 100'000)));
        {
            const int other = ::open(target.c_str(), O_WRONLY);
            ASSERT_GE(other, 0);
            const std::string rewrite(100'000, 'X');
            ASSERT_EQ(::pwrite(other, rewrite.data(), rewrite.size(), 0), 100'000);
            ::close(other);
        }
        ASSERT_TRUE(change->write(std::string_view(c.bytes).substr(100'000)));
        ASSERT_TRUE(change->differs().value_or(false));
        ASSERT_TRUE(change->commit());
        EXPECT_TRUE(contents(target) == c.bytes)
            << "the file holds " << contents(target).find('X') << " as its first X";
    }
}

// A change dropped before its commit leaves the file as it was; a link is followed to the file
// it leads to, which is compared and replaced while the link stays.
TEST(StagedChange, ADroppedChangeLeavesTheFileAndALinkIsFollowed) {
    test_kit::TempDir dir;
    const fs::path real = dir.path() / "shared.so";
    const fs::path link = dir.path() / "lib.so";
    test_kit::write_file(real, "old");
    fs::create_symlink(real, link);
    {
        auto change = StagedChange::begin(link);
        ASSERT_TRUE(change);
        ASSERT_TRUE(change->write("new"));
        ASSERT_TRUE(change->differs().value_or(false));
    }
    EXPECT_EQ(contents(real), "old");
    auto same = StagedChange::begin(link);
    ASSERT_TRUE(same && same->write("old"));
    EXPECT_FALSE(same->differs().value_or(true));
    auto change = StagedChange::begin(link);
    ASSERT_TRUE(change && change->write("new") && change->differs().value_or(false));
    ASSERT_TRUE(change->commit());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contents(real), "new");
}

}  // namespace
}  // namespace platform
