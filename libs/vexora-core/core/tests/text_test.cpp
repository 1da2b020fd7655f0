#include "vexora-core/core/text.hpp"

#include <gtest/gtest.h>

namespace vexora {
namespace {

TEST(Text, TrimAndBlankUseUnicodeWhiteSpace) {
    EXPECT_EQ(trim_unicode(" \t\u00A0a b\u3000\u2029"), "a b");
    EXPECT_EQ(trim_unicode("\u200Bx"), "\u200Bx");  // zero-width space is not white space
    EXPECT_TRUE(is_blank(""));
    EXPECT_TRUE(is_blank(" \u2007\u205F\u1680\n"));
    EXPECT_FALSE(is_blank(" \u200B "));
}

}  // namespace
}  // namespace vexora
