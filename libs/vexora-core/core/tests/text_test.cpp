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

TEST(Text, LossyDecodingReplacesEachMaximalInvalidSubpart) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"plain \u00E9\U0001F600", "plain \u00E9\U0001F600"},
        {"\xFF", "\uFFFD"},
        {"a\xE2\x82", "a\uFFFD"},  // incomplete at the end: one replacement
        {"\xE2\x82z", "\uFFFDz"},  // the byte that cannot continue is kept
        {"\xF0\x9F\x98x", "\uFFFDx"},
        {"\xAC\xAC", "\uFFFD\uFFFD"},                      // lone continuation bytes, one each
        {"\xC0\xAF", "\uFFFD\uFFFD"},                      // overlong
        {"\xE0\x80\x80", "\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},            // surrogate
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xF5", "\uFFFD"},
    };
    for (auto [in, want] : cases) EXPECT_EQ(utf8_lossy(in), want) << testing::PrintToString(in);
}

TEST(Text, OnlyACharacterThatMoreBytesWouldCompleteIsLeftOff) {
    const std::pair<std::string_view, std::size_t> cases[] = {
        {"", 0},
        {"ab", 2},
        {"a\u00E9", 3},
        {"a\xC3", 1},
        {"a\xE2\x82", 1},       // two of U+20AC's three bytes
        {"a\xF0\x9F\x98", 1},   // three of an emoji's four
        {"\U0001F600\xF0", 4},  // a whole one before a begun one
        {"a\xE0\x80", 3},       // no byte after E0 80 makes it valid: counted
        {"a\xED\xA0", 3},       // the start of a surrogate
        {"a\xF4\x90", 3},       // above U+10FFFF
        {"a\xFF", 2},
        {"a\xC0", 2},
        {"\x82\x82\x82", 3},  // continuation bytes without a lead
        {"\xE2\x82z", 3},     // cut inside, but not at the end
    };
    for (auto [in, want] : cases)
        EXPECT_EQ(utf8_whole_length(in), want) << testing::PrintToString(in);
}

}  // namespace
}  // namespace vexora
