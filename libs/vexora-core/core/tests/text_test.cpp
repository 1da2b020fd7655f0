#include <gtest/gtest.h>

#include "vexora-core/core/text.hpp"
#include "vexora-core/core/unicode_lower.hpp"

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
        {"a\xE2\x82", "a\uFFFD"},                 // incomplete at the end: one replacement
        {"\xE2\x82z", "\uFFFDz"},                 // the byte that cannot continue is kept
        {"\xF0\x9F\x98x", "\uFFFDx"},
        {"\xAC\xAC", "\uFFFD\uFFFD"},             // lone continuation bytes, one each
        {"\xC0\xAF", "\uFFFD\uFFFD"},             // overlong
        {"\xE0\x80\x80", "\uFFFD\uFFFD\uFFFD"},   // overlong three-byte form
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},   // surrogate
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xF5", "\uFFFD"},
    };
    for (auto [in, want] : cases) EXPECT_EQ(utf8_lossy(in), want) << testing::PrintToString(in);
}

TEST(Text, CaseMappingIsUnicodesFullMapping) {
    const std::pair<const char*, const char*> lower[] = {
        {"Mod-PACK.JAR", "mod-pack.jar"},
        {"\xC4\xB0", "i\xCC\x87"},                        // capital I with dot above: i and a dot
        {"\xCE\xA3\xCE\x91\xCE\xA3", "\xCF\x83\xCE\xB1\xCF\x82"},  // final sigma
        {"\xE1\x8E\xA0", "\xEA\xAD\xB0"},                // Cherokee, beyond Latin, Greek, Cyrillic
        {"\xC7\x84", "\xC7\x86"},                          // a digraph
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},                      // invalid UTF-8 becomes U+FFFD
    };
    for (auto [in, out] : lower) EXPECT_EQ(unicode_lower(in), out) << in;
    EXPECT_EQ(unicode_upper("stra\xC3\x9F" "e"), "STRASSE");
}

}  // namespace
}  // namespace vexora
