/*
 * Pins down how UUIDs are read, written, compared and made, first through the plain functions and
 * then through the JSON codec. One sample id runs through the parsing and JSON cases in different
 * spellings, so each accepted form is checked against the same canonical text. Name-based ids are
 * compared with fixed results, while random ones can only be checked for their marker bits and for
 * being distinct.
 */
#include "uuid/uuid.hpp"

#include <gtest/gtest.h>

#include <set>

#include "json/codec.hpp"
#include "uuid/uuid_json.hpp"

namespace uuid {
namespace {

// The version nibble here is 6, which neither v3 nor v4 writes: parsing takes the digits as they
// stand and judges neither version nor variant.
constexpr std::string_view kCanonical = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";

TEST(Uuid, ReadsEveryStandardForm) {
    const char* forms[] = {
        "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0",
        "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0",
        "0f1e2d3c4b5a69788796a5b4c3d2e1f0",
        "0F1e2D3c4B5a69788796A5b4C3d2E1f0",
        "{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}",
        "urn:uuid:0f1e2d3c-4b5a-6978-8796-A5B4C3D2E1F0",
        "URN:UUID:0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0",
    };
    for (const char* text : forms) {
        auto id = parse(text);
        ASSERT_TRUE(id) << text;
        EXPECT_EQ(id->to_string(), kCanonical) << text;
        EXPECT_EQ(id->simple(), "0f1e2d3c4b5a69788796a5b4c3d2e1f0") << text;
    }
}

TEST(Uuid, RefusesOtherTexts) {
    // Some fall on their length alone, such as the 34 characters of bare digits in braces. Others
    // have an accepted length and fail on a character, such as the 36 whose second hyphen stands
    // at index 14 instead of 13.
    const char* refused[] = {
        "",
        "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f",    // one digit short
        "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f00",  // one digit over
        "0f1e2d3c4b5a69788796a5b4c3d2e1f",        // 31 digits
        "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1fg",   // not a digit
        "0f1e2d3c-4b5a6-978-8796-a5b4c3d2e1f0",   // hyphen out of place
        "0f1e2d3c_4b5a_6978_8796_a5b4c3d2e1f0",
        "{0f1e2d3c4b5a69788796a5b4c3d2e1f0}",  // braces take the hyphenated form only
        "(0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0)",
        "{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0",
        "urn:uuid:0f1e2d3c4b5a69788796a5b4c3d2e1f0",
        "uuid:urn:0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0",
        " 0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0",
        "+f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0",
        "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0\n",
    };
    for (const char* text : refused) EXPECT_FALSE(parse(text)) << '"' << text << '"';
}

TEST(Uuid, ComparesByValue) {
    auto lower = parse("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    auto upper = parse("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
    ASSERT_TRUE(lower && upper);
    EXPECT_EQ(*lower, *upper);
    EXPECT_NE(*lower, *parse("0f1e2d3c4b5a69788796a5b4c3d2e1f1"));
    EXPECT_TRUE(Uuid{}.is_nil());
    EXPECT_EQ(Uuid{}.to_string(), "00000000-0000-0000-0000-000000000000");
}

TEST(Uuid, NameBased) {
    // RFC 4122's example, with the DNS namespace.
    auto dns = parse("6ba7b810-9dad-11d1-80b4-00c04fd430c8");
    ASSERT_TRUE(dns);
    auto widgets = v3(*dns, "www.widgets.com");
    ASSERT_TRUE(widgets) << widgets.error();
    // The third group starts with the version, 3, and the fourth with 9, binary 1001, whose top
    // two bits 10 are the variant.
    EXPECT_EQ(widgets->to_string(), "3d813cbb-47fb-32ba-91df-831e1593ac29");
    EXPECT_EQ(widgets->version(), 3);
    // Without a namespace, as offline player ids are made.
    auto steve = v3("OfflinePlayer:Steve");
    ASSERT_TRUE(steve) << steve.error();
    EXPECT_EQ(steve->to_string(), "5627dd98-e6be-3c21-b8a8-e92344183641");
    EXPECT_EQ(v3("")->to_string(), "d41d8cd9-8f00-3204-a980-0998ecf8427e");
}

TEST(Uuid, RandomCarriesVersionAndVariant) {
    std::set<Uuid> seen;
    for (int i = 0; i < 64; ++i) {
        auto id = v4();
        ASSERT_TRUE(id) << id.error();
        EXPECT_EQ(id->version(), 4);
        // Only the top two bits are fixed, so the fourth group may start with 8, 9, a or b.
        EXPECT_EQ(id->bytes[8] & 0xC0, 0x80);
        seen.insert(*id);
    }
    // The set drops equal ids, so a repeat would leave fewer than 64; with 122 random bits in
    // each, chance does not produce one in practice.
    EXPECT_EQ(seen.size(), 64u);
}

// Folds success and failure into one string, so that a single table can hold both.
std::string read(std::string_view text) {
    auto r = json::read_text<Uuid>(text);
    return r ? json::to_text(*r, json::Layout::Compact) : r.error().to_string();
}

TEST(UuidJson, ReadsAnyFormWritesCanonical) {
    // Column 10 is the closing quote of the ten-character input: the string is read whole before
    // its text is refused.
    const std::pair<const char*, const char*> cases[] = {
        {R"("0F1E2D3C4B5A69788796A5B4C3D2E1F0")", R"("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0")"},
        {R"("urn:uuid:0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0")",
         R"("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0")"},
        {R"("0f1e2d3c")",
         R"(invalid value: string "0f1e2d3c", expected a formatted UUID string at line 1 column 10)"},
        {"7", "invalid type: integer `7`, expected a formatted UUID string at line 1 column 1"},
        {"null", "invalid type: null, expected a formatted UUID string at line 1 column 4"},
    };
    for (auto [input, want] : cases) EXPECT_EQ(read(input), want) << input;

    // Read from a parsed value instead of text, so the error carries no line or column. One bad
    // element fails the whole vector, though the first is valid.
    auto v = json::parse_value(R"(["0f1e2d3c4b5a69788796a5b4c3d2e1f0", 1])");
    ASSERT_TRUE(v);
    auto r = json::read_value<std::vector<Uuid>>(*v, json::Origin::Buffered);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().to_string(), "invalid type: integer `1`, expected a formatted UUID string");
}

}  // namespace
}  // namespace uuid
