// A version document read from a source that cannot be read: a folder opened as a file, which
// Linux allows and whose reads then fail. Windows opens no folder as a file, so its build has
// no such source.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "mossbell/moj_records/version.hpp"

namespace mossbell {
namespace {

TEST(VersionJson, ReportsTheSystemsTextForASourceItCannotRead) {
    // A source that cannot be read reports the system's text alone.
    std::FILE* dir = std::fopen(std::filesystem::temp_directory_path().c_str(), "r");
    ASSERT_NE(dir, nullptr);
    auto failed = deserialize_VersionMetadata_file(dir);
    std::fclose(dir);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().to_string(), "Is a directory");
}

}  // namespace
}  // namespace mossbell
