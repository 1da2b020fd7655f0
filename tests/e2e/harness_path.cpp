/*
 * Turns an environment variable into the harness's path, handed back by reference because gtest's
 * fatal assertions need a void function.
 */
#include "harness_path.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace e2e {

void find_harness(std::filesystem::path& harness) {
    const char* bin = std::getenv("VEXORA_BIN_DIR");
    ASSERT_NE(bin, nullptr) << "VEXORA_BIN_DIR names the folder of vexora-harness";
    harness = std::filesystem::path(bin) / "vexora-harness";
    ASSERT_TRUE(std::filesystem::is_regular_file(harness)) << harness;
}

}  // namespace e2e
