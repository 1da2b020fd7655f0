/*
 * Checks how an asset index is read from text and from a file. The table sends each text through
 * the string reader and compares either the index written back or the error. The file test instead
 * looks at single fields, and shows that text after the index does no harm.
 */
#include "mossbell/moj_records/assets.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "json/codec.hpp"

namespace mossbell {
namespace {

// Lower case, as hashes are written back, so it can be compared directly with to_hex().
constexpr std::string_view kHash = "a94a8fe5ccb19ba61c4c0873d391e987982fbbd3";

// Writing the index back lets one string comparison cover all its fields, defaults included; a
// failed read gives its error text instead, so both kinds of case fit one table.
std::string read(std::string_view text) {
    auto r = read_asset_index(text);
    return r ? json::to_text(*r, json::Layout::Compact) : r.error().to_string();
}

TEST(AssetIndexJson, Forms) {
    // In list form the first two fields may be missing but `objects` may not, so [] and [true]
    // both report length 2, the position of `objects` counted from 0. Repeats differ by level: a
    // path given twice keeps the later entry, while the field `objects` given twice is an error. A
    // hash needs exactly 40 hex digits, so the rows with 39 and 41 both fail; upper case is
    // accepted and written back in lower case.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"objects":{}})", R"({"map_to_resources":false,"virtual":false,"objects":{}})"},
        {R"({"virtual":true,"objects":{}})",
         R"({"map_to_resources":false,"virtual":true,"objects":{}})"},
        {R"({"objects":{"a/b.ogg":{"hash":"A94A8FE5CCB19BA61C4C0873D391E987982FBBD3","size":7,"later":[1]}},"x":{}})",
         R"({"map_to_resources":false,"virtual":false,"objects":{"a/b.ogg":{"size":7,"hash":"a94a8fe5ccb19ba61c4c0873d391e987982fbbd3"}}})"},
        // The same path twice keeps the later entry.
        {R"({"objects":{"p":[1,"a94a8fe5ccb19ba61c4c0873d391e987982fbbd3"],"p":[2,"a94a8fe5ccb19ba61c4c0873d391e987982fbbd3"]}})",
         R"({"map_to_resources":false,"virtual":false,"objects":{"p":{"size":2,"hash":"a94a8fe5ccb19ba61c4c0873d391e987982fbbd3"}}})"},
        {R"([true,false,{}])", R"({"map_to_resources":true,"virtual":false,"objects":{}})"},
        {R"({})", "missing field `objects` at line 1 column 2"},
        {R"([true])",
         "invalid length 2, expected struct AssetIndex with 3 elements at line 1 column 6"},
        {R"([])",
         "invalid length 2, expected struct AssetIndex with 3 elements at line 1 column 2"},
        {R"([true,false,{},1])", "trailing characters at line 1 column 16"},
        {R"({"virtual":null,"objects":{}})",
         "virtual: invalid type: null, expected a boolean at line 1 column 15"},
        {R"({"objects":{},"objects":{}})", "duplicate field `objects` at line 1 column 23"},
        {R"({"objects":[]})",
         "objects: invalid type: sequence, expected a map at line 1 column 11"},
        {R"({"objects":{"p":{"size":1}}})", "objects.p: missing field `hash` at line 1 column 26"},
        {R"({"objects":{"p":{}}})", "objects.p: missing field `size` at line 1 column 18"},
        {R"({"objects":{"p":[1]}})",
         "objects.p: invalid length 1, expected struct AssetObject with 2 elements at line 1 "
         "column 19"},
        {R"({"objects":{"p":{"size":-1,"hash":""}}})",
         "objects.p.size: invalid value: integer `-1`, expected u32 at line 1 column 26"},
        {R"({"objects":{"p":{"size":1,"hash":"a94a8fe5ccb19ba61c4c0873d391e987982fbbd"}}})",
         "objects.p.hash: invalid bytes string (40 hex characters) at line 1 column 74"},
        {R"({"objects":{"p":{"size":1,"hash":"a94a8fe5ccb19ba61c4c0873d391e987982fbbd3a"}}})",
         "objects.p.hash: invalid bytes string (40 hex characters) at line 1 column 76"},
        {R"({"objects":{"p":"x"}})",
         "objects.p: invalid type: string \"x\", expected struct AssetObject at line 1 column 19"},
        {"", "EOF while parsing a value at line 1 column 0"},
    };
    for (const auto& [input, want] : cases) EXPECT_EQ(read(input), want) << input;
}

TEST(AssetIndexJson, FileReaderStopsAfterTheIndex) {
    // The text goes on after the index's last brace, on the same line, so the reader has to stop
    // at the brace itself.
    std::string text = std::string(R"({"objects":{"icons/icon_16x16.png":{"hash":")") +
                       std::string(kHash) + R"(","size":3665}}} trailing text)";
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    // Writing left the position at the end; without the rewind the reader would find nothing.
    std::rewind(f);
    auto r = read_asset_index(f);
    // Closed before the first assertion, since a failing ASSERT returns from the test and would
    // leak the file. The index owns what it holds and is still usable afterwards.
    std::fclose(f);
    ASSERT_TRUE(r) << r.error().to_string();
    ASSERT_EQ(r->objects.size(), 1u);
    const AssetObject& o = r->objects.at("icons/icon_16x16.png");
    EXPECT_EQ(o.size, 3665u);
    EXPECT_EQ(o.hash.to_hex(), kHash);
}

}  // namespace
}  // namespace mossbell
