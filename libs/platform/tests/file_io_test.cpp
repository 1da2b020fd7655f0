#include "platform/file_io.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/path_text.hpp"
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

// A stream by path reads and writes the file, and its descriptor closes on exec like every other.
TEST(OpenFileStream, ReadsAndWritesTheFileThroughADescriptorClosedOnExec) {
    TempDir temp;
    const fs::path file = temp.path() / "caf\xc3\xa9.txt";

    auto written = open_file_stream(file, OpenMode::write_truncate);
    ASSERT_TRUE(written) << written.error().text();
    EXPECT_NE(::fcntl(descriptor_of(*written), F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_GE(std::fputs("bytes", *written), 0);
    EXPECT_EQ(std::fclose(*written), 0);
    EXPECT_EQ(contents(file), "bytes");

    auto read = open_file_stream(file, OpenMode::read);
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_NE(::fcntl(descriptor_of(*read), F_GETFD) & FD_CLOEXEC, 0);
    char buffer[16] = {};
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, *read), 5u);
    EXPECT_EQ(std::string(buffer, 5), "bytes");
    std::fclose(*read);

    EXPECT_EQ(open_file_stream(file, OpenMode::write_new).error().code, std::errc::file_exists);
}

// An appending stream makes the file when missing and writes after what is there.
TEST(OpenFileStream, AppendsAfterWhatTheFileHolds) {
    TempDir temp;
    const fs::path file = temp.path() / "trace";
    for (const char* line : {"one\n", "two\n"}) {
        auto stream = open_file_stream(file, OpenMode::append);
        ASSERT_TRUE(stream) << stream.error().text();
        EXPECT_NE(::fcntl(descriptor_of(*stream), F_GETFD) & FD_CLOEXEC, 0);
        EXPECT_GE(std::fputs(line, *stream), 0);
        EXPECT_EQ(std::fclose(*stream), 0);
    }
    EXPECT_EQ(contents(file), "one\ntwo\n");
}

// The error names the file as UTF-8 text, beside the system's reason.
TEST(OpenFileStream, AMissingFileFailsWithThePathInTheText) {
    TempDir temp;
    const fs::path missing = temp.path() / "d\xc3\xa9j\xc3\xa0" / "missing";
    const auto opened = open_file_stream(missing, OpenMode::read);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().file, missing);
    EXPECT_EQ(opened.error().code, std::errc::no_such_file_or_directory);
    EXPECT_EQ(opened.error().text(),
              path_text(missing) + ": " +
                  std::make_error_code(std::errc::no_such_file_or_directory).message());
}

}  // namespace
}  // namespace platform
