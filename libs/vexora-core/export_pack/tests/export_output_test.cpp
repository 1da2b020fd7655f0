/*
 * Tests how an exported file gets its folder and name, and what is left behind when writing it
 * fails. Each test runs in a temporary home, calls place_export_output with a small writer
 * callback or write_export_file with ready contents, and then looks at the folder itself. Cases
 * within one test share that folder, so in several tables the order of the rows is part of the
 * test.
 */
#include "vexora-core/export_pack/export_output.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_kit/files.hpp"
#include "vexora-core/export_pack/export_file.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

// The error_code form makes a missing folder give an empty list instead of throwing. Sorted,
// because directory order is unspecified.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    std::ranges::sort(names);
    return names;
}

class ExportOutput : public testing::TempHome {
protected:
    // Creates the data folder but not Downloads: tests that need Downloads make it themselves, and
    // the fallback test depends on it being absent.
    void SetUp() override {
        TempHome::SetUp();
        fs::create_directories(data_);
        downloads_ = sandbox_->home() / "Downloads";
    }
    // A writer that fills the temporary file with `bytes`.
    static auto writing(std::string bytes) {
        // Captures a copy, because the lambda outlives this function's parameter.
        return [bytes](const fs::path& file) -> CoreResult<void> {
            test_kit::write_file(file, bytes);
            return {};
        };
    }

    fs::path downloads_;
};

TEST_F(ExportOutput, FirstFreeNamePerExtensionNothingReplaced) {
    fs::create_directories(downloads_);
    test_kit::write_file(downloads_ / "pack.zip", "mine");
    test_kit::write_file(downloads_ / "pack (1).zip", "mine too");
    fs::create_directory(downloads_ / "pack (3).zip");  // a folder of that name is taken as well

    struct Case {
        const char* extension;
        const char* expected;
    };
    // Each row sees the files of the rows before it. The first zip finds "pack.zip" and "pack
    // (1).zip" taken and gets 2; the second finds 2 written and 3 held by a folder, and gets 4.
    // The mrpack names count on their own: plain first, then 1.
    for (Case c : {Case{"zip", "pack (2).zip"}, Case{"mrpack", "pack.mrpack"},
                   Case{"zip", "pack (4).zip"}, Case{"mrpack", "pack (1).mrpack"}}) {
        // The expected name doubles as the contents, so the check below also proves which call
        // wrote the file.
        auto placed = place_export_output(data_, "pack", c.extension, writing(c.expected));
        ASSERT_TRUE(placed) << placed.error().message();
        EXPECT_EQ(*placed, (downloads_ / c.expected).string());
        EXPECT_EQ(test_kit::contents(downloads_ / c.expected), c.expected);
    }
    EXPECT_EQ(test_kit::contents(downloads_ / "pack.zip"), "mine");
    EXPECT_EQ(test_kit::contents(downloads_ / "pack (1).zip"), "mine too");
    EXPECT_EQ(entries(downloads_), (std::vector<std::string>{
                                       "pack (1).mrpack", "pack (1).zip", "pack (2).zip",
                                       "pack (3).zip", "pack (4).zip", "pack.mrpack", "pack.zip"}));
}

TEST_F(ExportOutput, DataFolderWhenDownloadsIsNoFolder) {
    const fs::path chosen = root_ / "chosen";
    struct Case {
        const char* what;
        std::string user_dirs;  // empty: no user-dirs.dirs, HOME/Downloads counts
        bool make_chosen;
        fs::path expected_folder;
        fs::path never_made;
    };
    // Order counts here too: the first row needs user-dirs.dirs to be absent, the second needs
    // `chosen` to be missing, and the third creates it.
    const std::vector<Case> cases{
        {"HOME/Downloads missing", "", false, data_, downloads_},
        {"XDG_DOWNLOAD_DIR missing", "XDG_DOWNLOAD_DIR=\"" + chosen.string() + "\"\n", false, data_,
         chosen},
        {"XDG_DOWNLOAD_DIR present", "XDG_DOWNLOAD_DIR=\"" + chosen.string() + "\"\n", true, chosen,
         downloads_},
    };
    for (const Case& c : cases) {
        if (!c.user_dirs.empty())
            test_kit::write_file(root_ / "config" / "user-dirs.dirs", c.user_dirs);
        if (c.make_chosen) fs::create_directories(chosen);
        auto placed = place_export_output(data_, "pack", "zip", writing("bytes"));
        ASSERT_TRUE(placed) << c.what << ": " << placed.error().message();
        EXPECT_EQ(fs::path(*placed).parent_path(), c.expected_folder) << c.what;
        // A missing download folder must not be created by the export; it falls back to the data
        // folder.
        EXPECT_FALSE(fs::exists(c.never_made)) << c.what;
        fs::remove(*placed);
    }
}

// Covers both ways a writer can fail, a returned error and a thrown exception, each after half the
// data is on disk.
TEST_F(ExportOutput, FailedWriteLeavesNeitherPackNorTemporary) {
    fs::create_directories(downloads_);
    std::vector<fs::path> seen;
    auto failing = [&](const fs::path& file) -> CoreResult<void> {
        seen.push_back(file);
        test_kit::write_file(file, "half a pack");
        return std::unexpected(CoreError::modpack("archive failed"));
    };
    auto placed = place_export_output(data_, "pack", "zip", failing);
    ASSERT_FALSE(placed);
    EXPECT_EQ(placed.error().message(), "modpack error: archive failed");

    auto throwing = [&](const fs::path& file) -> CoreResult<void> {
        seen.push_back(file);
        test_kit::write_file(file, "half a pack");
        throw std::runtime_error("writer gave up");
    };
    // The exception must reach the caller unchanged, with the temporary file still cleaned up, as
    // the last check shows.
    EXPECT_THROW((void)place_export_output(data_, "pack", "zip", throwing), std::runtime_error);

    // The temporary file is a hidden one beside the pack, so the last rename is in one folder.
    ASSERT_EQ(seen.size(), 2u);
    for (const fs::path& file : seen) {
        EXPECT_EQ(file.parent_path(), downloads_);
        EXPECT_TRUE(file.filename().string().starts_with(".")) << file;
    }
    // Downloads was empty at the start, so an empty list rules out both a finished pack and a
    // leftover hidden file.
    EXPECT_EQ(entries(downloads_), std::vector<std::string>{});
}

TEST_F(ExportOutput, WriteExportFileNamesAndBytes) {
    fs::create_directories(downloads_);
    test_kit::write_file(downloads_ / "Pack-List.md", "the user's list");
    struct Case {
        std::string name, ext, contents;
        const char* expected;
    };
    // "Pack List" becomes "Pack-List"; the user's file holds the plain name, so the first row gets
    // 1 and the last gets 2. A name with nothing usable in it falls back to "modpack". Each space
    // turns into its own hyphen, and the dot in ".md" is kept beside the added one, giving
    // "a--b..md". Line endings and the byte order mark must come through untouched.
    const std::vector<Case> cases{
        {"Pack List", "md", "# mods\r\n- one\n", "Pack-List (1).md"},
        {" !?.,  ", "txt", "", "modpack.txt"},
        {"Café a/b\\c", "json", "{}", "Café-a-b-c.json"},
        {"a  b", ".md", "x", "a--b..md"},
        {"Pack List", "md", "\xEF\xBB\xBF kept as sent", "Pack-List (2).md"},
    };
    for (const Case& c : cases) {
        auto written = write_export_file(data_, c.name, c.ext, c.contents);
        ASSERT_TRUE(written) << c.name << ": " << written.error().message();
        EXPECT_EQ(*written, (downloads_ / c.expected).string());
        EXPECT_EQ(test_kit::contents(downloads_ / c.expected), c.contents) << c.expected;
    }
    EXPECT_EQ(test_kit::contents(downloads_ / "Pack-List.md"), "the user's list");
}

TEST_F(ExportOutput, WriteExportFileRefusesAnExtensionThatLeavesTheFolder) {
    fs::create_directories(downloads_);
    // The explicit length 3 keeps the NUL and the "d" after it; built from the bare literal, the
    // string would end at "m" and test nothing special.
    for (const std::string& ext : std::vector<std::string>{"/", "../x", "md/..", "a\\b", ".", "..",
                                                           std::string("m\0d", 3)}) {
        auto written = write_export_file(data_, "pack", ext, "contents");
        ASSERT_FALSE(written) << ext;
        // The message repeats the extension in full, embedded NUL included, as std::string
        // compares by length.
        EXPECT_EQ(written.error().message(), "modpack error: invalid file extension: " + ext);
    }
    // A refusal must leave nothing behind, not even a temporary file.
    EXPECT_EQ(entries(downloads_), std::vector<std::string>{});
}

}  // namespace
}  // namespace vexora
