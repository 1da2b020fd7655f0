#include "platform/utf8_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

constexpr const char* kR = "\xEF\xBF\xBD";

TEST(Utf8Text, EachIllFormedSubpartBecomesOneReplacementCharacter) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"name = \"\x82\"", std::string("name = \"") + kR + "\""},
        {"caf\xE9", std::string("caf") + kR},
        // A sequence cut short is one subpart, whether a byte follows or the text ends.
        {std::string("\xE2\x82") + "A", std::string(kR) + "A"},
        {"a\xF0\x9F\x98", std::string("a") + kR},
        // Overlong forms, surrogates and code points above U+10FFFF: every byte on its own.
        {"\xC0\xAF", std::string(kR) + kR},
        // The overlong three- and four-byte forms are told apart from the shortest by the
        // second byte alone: E0 80-9F and F0 80-8F. The first shortest forms pass.
        {"\xE0\x80\xAF", std::string(kR) + kR + kR},
        {"\xE0\x9F\xBF", std::string(kR) + kR + kR},
        {"\xF0\x80\x80\xAF", std::string(kR) + kR + kR + kR},
        {"\xF0\x8F\xBF\xBF", std::string(kR) + kR + kR + kR},
        {"\xE0\xA0\x80 \xF0\x90\x80\x80", "\xE0\xA0\x80 \xF0\x90\x80\x80"},
        {"\xED\xA0\x80", std::string(kR) + kR + kR},
        {"\xF4\x90\x80\x80", std::string(kR) + kR + kR + kR},
        {"\xFF\xFE", std::string(kR) + kR},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(utf8_replacing(bytes), text) << bytes;
        EXPECT_EQ(is_utf8(bytes), bytes == text) << bytes;
        EXPECT_TRUE(is_utf8(utf8_replacing(bytes))) << bytes;
    }
}

}  // namespace
}  // namespace platform
