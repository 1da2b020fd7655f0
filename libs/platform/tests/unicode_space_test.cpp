#include "platform/unicode_space.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(UnicodeSpace, TrimsEveryWhiteSpaceCharacterAndNothingElse) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {" \t\n\v\f\r", ""},
        {"\u00a0\u0085a b\u1680", "a b"},
        {"\u2000\u200a\u2028\u2029\u202f\u205f\u3000x\u3000", "x"},
        // Neither the zero-width space nor a letter that shares a lead byte is white space.
        {"\u200bx\u200b", "\u200bx\u200b"},
        {"\u00e9 ", "\u00e9"},
    };
    for (const auto& [text, trimmed] : cases) {
        EXPECT_EQ(trim_unicode_space(text), trimmed) << '"' << text << '"';
    }
    EXPECT_EQ(unicode_space_length("a\u3000", 1), 3u);
    EXPECT_EQ(unicode_space_length("a\u3000", 0), 0u);
    EXPECT_EQ(unicode_space_length("\xe3\x80", 0), 0u);  // cut short
}

}  // namespace
}  // namespace platform
