/*
 * Tests the mapping from a Minecraft version id to the Java major it needs, as one table of ids
 * and results.
 */
#include "java/required_major.hpp"

#include <gtest/gtest.h>

namespace java {
namespace {

TEST(RequiredJavaMajor, FollowsTheMinorNumberOfAReleaseId) {
    // Minor 21 and up gives 21, 18 to 20 gives 17, 17 gives 16, and lower or unreadable minors
    // give 8. Ids whose first part is not exactly "1" give 21.
    const std::pair<std::string_view, std::uint32_t> cases[] = {
        {"1.21.4", 21},   {"1.21", 21},   {"1.99", 21},        {"1.+21", 21},  {"1.20.1", 17},
        {"1.20.6", 17},   {"1.20.5", 17}, {"1.18", 17},        {"1.17.1", 16}, {"1.17", 16},
        {"1.16.5", 8},    {"1.8.9", 8},   {"1.0", 8},          {"1", 8},       {"1.", 8},
        {"1.21-pre1", 8}, {"1.x", 8},     {"1.4294967296", 8}, {"", 21},       {"24w14a", 21},
        {"b1.7.3", 21},   {"2.0", 21},    {"10.1", 21},        {" 1.20", 21},  {"01.20", 21},
    };
    for (const auto& [version, major] : cases) {
        EXPECT_EQ(required_java_major(version), major) << version;
    }
}

}  // namespace
}  // namespace java
