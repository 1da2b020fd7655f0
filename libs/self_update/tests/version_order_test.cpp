/*
 * Pins the order that decides whether a release counts as newer, and which texts are versions at
 * all. Parsing comes first in each test, and precedence then compares two parsed values.
 */
#include "self_update/version_order.hpp"

#include <gtest/gtest.h>

namespace self_update {
namespace {

// Numeric parts compare as numbers, so "beta.2" ranks below "beta.11" and 0.9.2 below 0.9.10; a
// numeric part ranks below a word, as in "alpha.1" and "alpha.beta".
TEST(VersionOrder, OrdersBySemanticPrecedence) {
    // Each version ranks below the next.
    const char* ascending[] = {"0.9.1",      "0.9.2-alpha",  "0.9.2-alpha.1", "0.9.2-alpha.beta",
                               "0.9.2-beta", "0.9.2-beta.2", "0.9.2-beta.11", "0.9.2-rc.1",
                               "0.9.2",      "0.9.10",       "0.10.0",        "1.0.0",
                               "10.0.0"};
    // Neighbours are compared in both directions, which also catches an order that is not
    // symmetric.
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        SCOPED_TRACE(std::string(ascending[i]) + " < " + ascending[i + 1]);
        auto a = parse_semantic_version(ascending[i]);
        auto b = parse_semantic_version(ascending[i + 1]);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(precedence(*a, *b), std::strong_ordering::less);
        EXPECT_EQ(precedence(*b, *a), std::strong_ordering::greater);
    }
}

TEST(VersionOrder, BuildDataAndTagLetterDoNotCount) {
    for (const char* same : {"0.9.2+build.5", "v0.9.2", "0.9.2"}) {
        SCOPED_TRACE(same);
        auto v = parse_semantic_version(same);
        ASSERT_TRUE(v);
        EXPECT_EQ(precedence(*v, *parse_semantic_version("0.9.2")), std::strong_ordering::equal);
    }
}

TEST(VersionOrder, RefusesWhatIsNoSemanticVersion) {
    // The last text has a major number above the 64-bit maximum of 18446744073709551615, so it
    // must be refused, not wrapped.
    for (const char* text :
         {"", "0.9", "0.9.2.1", "00.9.2", "0.09.2", "0.9.2-", "0.9.2-01", "0.9.2-a..b", "0.9.2+",
          "0.9.2-a_b", "V0.9.2", " 0.9.2", "0.9.x", "99999999999999999999.0.0"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parse_semantic_version(text));
    }
}

}  // namespace
}  // namespace self_update
