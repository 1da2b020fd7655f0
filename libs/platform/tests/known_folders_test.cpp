/*
 * Checks how the per-user folders are resolved from environment variables and, for downloads, from
 * the text of user-dirs.dirs. The first three tests run one table of folders through the same
 * order: an absolute XDG variable, then a path under HOME, then no value. The DownloadsDir tests
 * share a fixture that points HOME into a temporary tree, write a user-dirs.dirs file there and
 * compare what downloads_dir() returns. Variables and files have to be in place before the
 * resolver is called, since the result depends on both.
 */
#include "platform/known_folders.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "test_kit/files.hpp"
#include "test_kit/scoped_env.hpp"

namespace platform {
namespace {

using test_kit::ScopedEnv;
using test_kit::TempDir;
using test_kit::write_file;

// One row per resolver. under_home is appended to HOME with operator/, so it has to stay relative:
// an absolute value would replace the home part of the expected path.
struct FolderCase {
    const char* name;
    std::function<std::optional<std::filesystem::path>()> resolve;
    const char* variable;
    const char* under_home;
};

const FolderCase folder_cases[] = {
    {"roaming", roaming_data_dir, "XDG_DATA_HOME", ".local/share"},
    {"local", local_data_dir, "XDG_CACHE_HOME", ".cache"},
    {"config", config_dir, "XDG_CONFIG_HOME", ".config"},
};

TEST(KnownFolders, XdgVariableWinsWhenAbsolute) {
    for (const auto& folder : folder_cases) {
        ScopedEnv env;
        env.set("HOME", "/home/someone");
        env.set(folder.variable, "/xdg/place");
        EXPECT_EQ(folder.resolve(), std::filesystem::path("/xdg/place")) << folder.name;
    }
}

TEST(KnownFolders, FallsBackToHomeWhenXdgUnsetEmptyOrRelative) {
    for (const auto& folder : folder_cases) {
        // The null pointer stands for an unset variable, which is a different case from an empty
        // one. The cast gives all three list elements one type, without which the loop's list
        // would not compile.
        for (const char* value : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
            ScopedEnv env;
            env.set("HOME", "/home/someone");
            if (value == nullptr) {
                env.unset(folder.variable);
            } else {
                env.set(folder.variable, value);
            }
            EXPECT_EQ(folder.resolve(), std::filesystem::path("/home/someone") / folder.under_home)
                << folder.name << " with " << (value ? value : "(unset)");
        }
    }
}

TEST(KnownFolders, UnresolvableWithoutHomeOrXdg) {
    for (const auto& folder : folder_cases) {
        // An empty HOME counts as no home at all; otherwise the result would be a relative path
        // such as ".cache".
        for (const char* home : {static_cast<const char*>(nullptr), ""}) {
            ScopedEnv env;
            home ? env.set("HOME", home) : env.unset("HOME");
            env.unset(folder.variable);
            EXPECT_EQ(folder.resolve(), std::nullopt) << folder.name;
        }
    }
}

class DownloadsDir : public ::testing::Test {
protected:
    void SetUp() override {
        // Creates home and .config in one go, so user_dirs() has a folder to write into.
        // XDG_CONFIG_HOME is unset because a value from the session running the tests would
        // redirect the lookup away from this tree.
        std::filesystem::create_directories(home() / ".config");
        env_.set("HOME", home().string());
        env_.unset("XDG_CONFIG_HOME");
    }
    std::filesystem::path home() const { return temp_.path() / "home"; }
    void user_dirs(const std::string& text) { write_file(home() / ".config/user-dirs.dirs", text); }

    TempDir temp_;
    ScopedEnv env_;
};

TEST_F(DownloadsDir, DefaultsToHomeDownloadsWithoutFile) {
    EXPECT_EQ(downloads_dir(), home() / "Downloads");
}

TEST_F(DownloadsDir, ReadsTheTwoXdgForms) {
    struct Case {
        const char* file;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n", home() / "Fetched"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Fetched/\"\n", home() / "Fetched"},
        {"XDG_DOWNLOAD_DIR=\"$HOME\"\n", home()},
        {"XDG_DOWNLOAD_DIR=\"/srv/dl\"\n", "/srv/dl"},
        {"  XDG_DOWNLOAD_DIR = \"/srv/dl\"  # note\n", "/srv/dl"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/My \\\"Files\\\"\"\n", home() / "My \"Files\""},
        {"# XDG_DOWNLOAD_DIR=\"/commented\"\nXDG_MUSIC_DIR=\"/music\"\n", home() / "Downloads"},
        {"XDG_DOWNLOAD_DIR=\"/first\"\nXDG_DOWNLOAD_DIR=\"/second\"\n", "/second"},
        // Not XDG forms: ignored, so an earlier valid line or the default stands.
        {"XDG_DOWNLOAD_DIR=\"/kept\"\nXDG_DOWNLOAD_DIR=\"relative/dl\"\n", "/kept"},
        {"XDG_DOWNLOAD_DIR=/unquoted\n", home() / "Downloads"},
        {"XDG_DOWNLOAD_DIR=\"$HOMEX/dl\"\n", home() / "Downloads"},
        {"XDG_DOWNLOAD_DIR=\"~/dl\"\n", home() / "Downloads"},
        {"XDG_DOWNLOAD_DIR=\"/unterminated\n", home() / "Downloads"},
        {"XDG_DOWNLOAD_DIRX=\"/other\"\n", home() / "Downloads"},
    };
    // Each case changes the same file, so downloads_dir() has to read it on every call and cannot
    // remember an earlier answer.
    for (const auto& c : cases) {
        user_dirs(c.file);
        EXPECT_EQ(downloads_dir(), c.expected) << c.file;
    }
}

TEST_F(DownloadsDir, FileIsFoundThroughXdgConfigHome) {
    const auto config = temp_.path() / "config";
    std::filesystem::create_directories(config);
    write_file(config / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/FromXdg\"\n");
    // Both locations hold a valid entry with a different folder name, so the result tells which
    // file was read.
    user_dirs("XDG_DOWNLOAD_DIR=\"$HOME/FromDefault\"\n");
    env_.set("XDG_CONFIG_HOME", config.string());
    EXPECT_EQ(downloads_dir(), home() / "FromXdg");
}

TEST_F(DownloadsDir, WithoutHomeOnlyAnAbsoluteEntryResolves) {
    const auto config = temp_.path() / "config";
    std::filesystem::create_directories(config);
    env_.unset("HOME");
    env_.set("XDG_CONFIG_HOME", config.string());

    write_file(config / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/dl\"\n");
    // The entry is well formed, but $HOME has nothing to expand to, and the Downloads default
    // needs a home too.
    EXPECT_EQ(downloads_dir(), std::nullopt);

    write_file(config / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"/srv/dl\"\n");
    EXPECT_EQ(downloads_dir(), std::filesystem::path("/srv/dl"));
}

}  // namespace
}  // namespace platform
