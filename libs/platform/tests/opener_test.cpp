#include "platform/opener.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "test_kit/files.hpp"
#include "test_kit/scoped_env.hpp"

namespace platform {
namespace {

using test_kit::contents;
using test_kit::ScopedEnv;
using test_kit::TempDir;
using test_kit::write_file;

class OpenWithSystem : public ::testing::Test {
protected:
    void SetUp() override {
        const auto bin = temp_.path() / "bin";
        std::filesystem::create_directories(bin);
        // Stands in for xdg-open: records its arguments, renamed into place so the test never
        // reads a half-written file.
        write_file(bin / "xdg-open", "#!/bin/sh\nprintf '%s|' \"$@\" > '" + record().string() +
                                         ".tmp'\n/bin/mv '" + record().string() + ".tmp' '" +
                                         record().string() + "'\n");
        ::chmod((bin / "xdg-open").c_str(), 0755);
        const char* path = std::getenv("PATH");
        env_.set("PATH", bin.string() + ":" + (path ? path : "/usr/bin:/bin"));
    }

    std::filesystem::path record() const { return temp_.path() / "opened"; }

    // Polls for up to 1000 × 10 ms, about ten seconds, because the script may still be running
    // when open_with_system() returns.
    std::string wait_for_record() const {
        for (int i = 0; i < 1000 && !std::filesystem::exists(record()); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return contents(record());
    }

    TempDir temp_;
    ScopedEnv env_;
};

TEST_F(OpenWithSystem, PassesTheTargetAsOneArgument) {
    // The script ends each argument with "|", so a target split at its spaces would show several
    // bars instead of one at the end.
    const std::string target = "/tmp/a folder/with 'quotes' & $(stuff)";
    ASSERT_TRUE(open_with_system(target));
    EXPECT_EQ(wait_for_record(), target + "|");
}

TEST_F(OpenWithSystem, RefusesTargetsXdgOpenWouldMisread) {
    for (const char* target : {"", "--version", "-x"}) {
        EXPECT_FALSE(open_with_system(target)) << target;
    }
}

TEST_F(OpenWithSystem, MissingOpenerIsReported) {
    env_.set("PATH", (temp_.path() / "empty").string());
    const auto result = open_with_system("https://example.invalid/");
    ASSERT_FALSE(result);
    EXPECT_THAT(result.error(), ::testing::HasSubstr("xdg-open"));
}

}  // namespace
}  // namespace platform
