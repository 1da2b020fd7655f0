// The one decoder and what is built on it: the cases of the platform layer's, the record
// codec's and the core's former decoders, which this module replaced without a change.
#include "utf8/utf8_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace utf8 {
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
        {"a\xE2\x82", std::string("a") + kR},
        {"\xF0\x9F\x98x", std::string(kR) + "x"},
        // Lone continuation bytes, one each.
        {"\xAC\xAC", std::string(kR) + kR},
        // Overlong forms, surrogates and code points above U+10FFFF: every byte on its own.
        {"\xC0\xAF", std::string(kR) + kR},
        // The overlong three- and four-byte forms are told apart from the shortest by the
        // second byte alone: E0 80-9F and F0 80-8F. The first shortest forms pass.
        {"\xE0\x80\xAF", std::string(kR) + kR + kR},
        {"\xE0\x80\x80", std::string(kR) + kR + kR},
        {"\xE0\x9F\xBF", std::string(kR) + kR + kR},
        {"\xF0\x80\x80\xAF", std::string(kR) + kR + kR + kR},
        {"\xF0\x8F\xBF\xBF", std::string(kR) + kR + kR + kR},
        {"\xE0\xA0\x80 \xF0\x90\x80\x80", "\xE0\xA0\x80 \xF0\x90\x80\x80"},
        {"\xED\xA0\x80", std::string(kR) + kR + kR},
        {"\xF4\x90\x80\x80", std::string(kR) + kR + kR + kR},
        {"\xF5", kR},
        {"\xFF", kR},
        {"\xFF\xFE", std::string(kR) + kR},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(lossy(bytes), text) << testing::PrintToString(bytes);
        EXPECT_EQ(is_well_formed(bytes), bytes == text) << testing::PrintToString(bytes);
        EXPECT_TRUE(is_well_formed(lossy(bytes))) << testing::PrintToString(bytes);
    }
}

TEST(Utf8Text, OnlyTheShortestFormIsWellFormed) {
    for (std::string_view bytes :
         {"\xE0\x80\xAF", "\xE0\x9F\xBF", "\xF0\x80\x80\xAF", "\xF0\x8F\xBF\xBF", "\xC1\xBF",
          "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_FALSE(is_well_formed(bytes)) << testing::PrintToString(bytes);
    for (std::string_view bytes : {"\xE0\xA0\x80", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF"})
        EXPECT_TRUE(is_well_formed(bytes)) << testing::PrintToString(bytes);
}

// Well-formedness told by decoding each sequence's code point and checking its range, the way
// the record codec's reader did before this module: an independent statement of the same rule.
bool by_code_point(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80                 ? 1
                          : c >= 0xC2 && c <= 0xDF ? 2
                          : c >= 0xE0 && c <= 0xEF ? 3
                          : c >= 0xF0 && c <= 0xF4 ? 4
                                                   : 0;
        if (len == 0 || s.size() - i < len) return false;
        std::uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

TEST(Utf8Text, TheCheckAndTheDecoderAgreeWithADecodingByCodePoint) {
    // Every text of one or two bytes, and three- and four-byte texts over every lead and second
    // byte with the continuation bytes at and beyond their range's edges.
    const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    std::vector<std::string> texts;
    for (unsigned a = 0; a < 256; ++a) {
        texts.push_back(std::string(1, static_cast<char>(a)));
        for (unsigned b = 0; b < 256; ++b) {
            const std::string two{static_cast<char>(a), static_cast<char>(b)};
            texts.push_back(two);
            if (a < 0xE0) continue;
            for (unsigned char c : edges) {
                texts.push_back(two + static_cast<char>(c));
                if (a >= 0xF0)
                    for (unsigned char d : edges)
                        texts.push_back(two + static_cast<char>(c) + static_cast<char>(d));
            }
        }
    }
    for (const std::string& text : texts) {
        const bool want = by_code_point(text);
        ASSERT_EQ(is_well_formed(text), want) << testing::PrintToString(text);
        bool decoded = true;
        for (std::size_t i = 0; i < text.size();) {
            const Sequence s = sequence_at(text, i);
            decoded = decoded && s.well_formed;
            i += s.length;
        }
        ASSERT_EQ(decoded, want) << testing::PrintToString(text);
        ASSERT_EQ(lossy(text) == text, want) << testing::PrintToString(text);
    }
}

TEST(Utf8Text, ASequenceIsItsCodePointOrItsIllFormedSubpart) {
    struct Case {
        std::string_view bytes;
        std::size_t at;
        Sequence want;
    };
    const Case cases[] = {
        {"a", 0, {1, true, false, U'a'}},
        {"x\xC3\xA9", 1, {2, true, false, 0xE9}},
        {"\xE2\x82\xAC", 0, {3, true, false, 0x20AC}},
        {"\xF0\x9F\x98\x80", 0, {4, true, false, 0x1F600}},
        {"\xF4\x8F\xBF\xBF", 0, {4, true, false, 0x10FFFF}},
        {"\x82", 0, {1, false, false, kReplacementCharacter}},
        {"\xC0\xAF", 0, {1, false, false, kReplacementCharacter}},
        {"\xE2\x82z", 0, {2, false, false, kReplacementCharacter}},
        {"\xE0\x80\x80", 0, {1, false, false, kReplacementCharacter}},
        // Cut by the end of the text: more bytes could complete it.
        {"a\xE2\x82", 1, {2, false, true, kReplacementCharacter}},
        {"\xF0", 0, {1, false, true, kReplacementCharacter}},
    };
    for (const auto& c : cases) {
        const Sequence s = sequence_at(c.bytes, c.at);
        EXPECT_EQ(s.length, c.want.length) << testing::PrintToString(c.bytes);
        EXPECT_EQ(s.well_formed, c.want.well_formed) << testing::PrintToString(c.bytes);
        EXPECT_EQ(s.cut, c.want.cut) << testing::PrintToString(c.bytes);
        EXPECT_EQ(s.code_point, c.want.code_point) << testing::PrintToString(c.bytes);
    }
}

TEST(Utf8Text, OnlyACharacterThatMoreBytesWouldCompleteIsLeftOff) {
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
    for (auto [in, want] : cases) EXPECT_EQ(whole_length(in), want) << testing::PrintToString(in);
}

TEST(Utf8Text, CodePointsAreEncodedInTheShortestForm) {
    std::string out;
    for (char32_t cp : {U'a', char32_t{0x7F}, char32_t{0x80}, char32_t{0xE9}, char32_t{0x7FF},
                        char32_t{0x800}, char32_t{0x20AC}, char32_t{0xFFFD}, char32_t{0x10000},
                        char32_t{0x1F600}, char32_t{0x10FFFF}})
        append(out, cp);
    EXPECT_EQ(out,
              "a\x7F\xC2\x80\xC3\xA9\xDF\xBF\xE0\xA0\x80\xE2\x82\xAC\xEF\xBF\xBD\xF0\x90\x80\x80"
              "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
    EXPECT_TRUE(is_well_formed(out));
}

}  // namespace
}  // namespace utf8
