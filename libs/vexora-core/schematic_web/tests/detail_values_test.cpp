// The value rules of a createmod detail: materials in their shapes, display names, entity
// decoding and the required mods built from identifiers.
#include "vexora-core/schematic_web/detail_values.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/value.hpp"

namespace vexora {
namespace {

// Runs the value rules on tables of inputs and expected results, without any server or cache.
// Inputs for parse_materials are built either by parsed, which reads JSON text, or by text_value,
// which wraps a string unread, so that a string containing JSON can be told from JSON itself. If
// the JSON of a case does not parse, parsed records a failure and carries on with a null value.
json::Value parsed(const std::string& text) {
    auto value = json::parse_value(text);
    EXPECT_TRUE(value) << text;
    return value ? std::move(*value) : json::Value{};
}

json::Value text_value(std::string text) { return json::Value::of_string(std::move(text)); }

// Leaving out block_id means no identifier at all, which the comparison tells apart from an empty
// one: an object with an empty block_id expects "", an empty string entry expects none.
SchematicMaterial material(std::string name, std::int64_t count,
                           std::optional<std::string> block_id = std::nullopt) {
    return SchematicMaterial{std::move(name), count, std::move(block_id)};
}

TEST(ParseMaterials, Shapes) {
    struct Case {
        const char* label;
        json::Value in;
        std::vector<SchematicMaterial> expected;
    };
    // Entries of an array are never dropped, only given an empty name or a count of 0. Text is
    // split at commas and line ends, and blank pieces are dropped. A leading number is the count,
    // and an x or multiplication sign after it is removed, so "12 x Oak Planks" gives 12 and "Oak
    // Planks". "1.000" is taken off the name but is no integer, hence 0. A string is tried as JSON
    // first: an array is read as such, an object gives nothing, and anything unparsable is treated
    // as text.
    const std::vector<Case> cases = {
        {"array of objects and a string",
         parsed(R"([{"block_id":"minecraft:oak_planks","count":64},{"name":"Glass","count":-2},)"
                R"({"count":5},"Stone"])"),
         {material("Oak Planks", 64, "minecraft:oak_planks"), material("Glass", -2),
          material("Stone", 0)}},
        {"counts that are not 64-bit integers",
         parsed(R"([{"name":"a","count":2.5},{"name":"b","count":"3"},{"name":"c","count":1e2},)"
                R"({"name":"d","count":9223372036854775808},{"name":"e","count":true}])"),
         {material("a", 0), material("b", 0), material("c", 0), material("d", 0),
          material("e", 0)}},
        {"name keys before the block id, empty ones skipped",
         parsed(R"([{"Name":"Upper","block_id":"x:y"},{"name":"","block_id":"create:shaft"},)"
                R"({"block_id":""},{"block_id":5,"name":"n"},""])"),
         {material("Upper", 0, "x:y"), material("Shaft", 0, "create:shaft"), material("", 0, ""),
          material("n", 0), material("", 0)}},
        {"text of lines and commas",
         text_value("64x Stone, 12 oak planks\n\n  ,3xGlass\n"),
         {material("Stone", 64), material("oak planks", 12), material("Glass", 3)}},
        {"count forms in text",
         text_value("12 x Oak Planks,1.000 Glass,5 xylophones,7 \u00d7X Torch,99999999999999999999 "
                    "Sand,42,Dirt 3"),
         {material("Oak Planks", 12), material("Glass", 0), material("ylophones", 5),
          material("Torch", 7), material("Sand", 0), material("", 42), material("Dirt 3", 0)}},
        {"string holding a JSON array",
         text_value(R"(  [{"name":"Sand","count":2}] )"),
         {material("Sand", 2)}},
        {"string holding a JSON object", text_value(R"({"name":"Sand"})"), {}},
        {"string starting with [ that is not JSON",
         text_value("[Stone] blocks"),
         {material("[Stone] blocks", 0)}},
        {"blank string", text_value(" \n "), {}},
        {"null", json::Value{}, {}},
        {"number", parsed("12"), {}},
        {"object", parsed(R"({"Stone":64})"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(parse_materials(c.in), c.expected);
    }
}

TEST(BlockDisplayName, Table) {
    // Only what follows the last colon counts. Each underscore becomes one space, so a double one
    // gives two, and only the first letter of a word changes: "mIxed" becomes "MIxed".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"minecraft:oak_planks", "Oak Planks"},
        {"create:andesite_alloy", "Andesite Alloy"},
        {"steam_n_rails", "Steam N Rails"},
        {"a:b:c_d", "C D"},
        {"mod:", ""},
        {"", ""},
        {"double__under", "Double  Under"},
        {"_lead", " Lead"},
        {"eSPECIAL_mIxed", "ESPECIAL MIxed"},
        {"\u00e9clair_\u00dfig", "\u00c9clair SSig"},  // full mapping: one letter to two
        {"1st_floor", "1st Floor"},
    };
    for (const auto& [in, expected] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(block_display_name(in), expected);
    }
}

TEST(DecodeHtmlEntities, Table) {
    // Each entity is replaced in one pass of its own, with the ampersand's before those that it
    // can complete. "&amp;lt;" thus becomes "&lt;" and then "<", while "&amp;amp;" stops at
    // "&amp;". Entities are matched exactly, so the upper-case and hexadecimal forms stay. White
    // space at both ends is trimmed.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  it&#39;s  ", "it's"},
        {"&amp;lt;", "<"},       // decoded by two passes
        {"&amp;amp;", "&amp;"},  // one pass each
        {"a &quot;b&quot; &#43; c &gt; d", "a \"b\" + c > d"},
        {"&nbsp;&#x27;&apos;&AMP;", "&nbsp;&#x27;&apos;&AMP;"},
        {"&lt;&amp;gt;", "<>"},
        {"&#39&amp;#39;", "&#39'"},
        {"\n\t", ""},
    };
    for (const auto& [in, expected] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(decode_html_entities(in), expected);
    }
}

TEST(ModDetailsFromIds, NamedAndLinked) {
    platform::Endpoints endpoints;
    endpoints.createmod_site = "https://createmod.example.org/site";
    // A namespaced identifier, a plain one, and one that would climb a directory if the link were
    // normalised.
    const std::vector<std::string> ids = {"create:andesite_casing", "steam_n_rails", ".."};
    const auto mods = mod_details_from_ids(endpoints, ids);
    // Fatal, because the lines below index into the result. Entries keep the order of ids.
    ASSERT_EQ(mods.size(), 3u);
    EXPECT_EQ(mods[0],
              (SchematicRequiredMod{"create:andesite_casing", "Andesite Casing", std::nullopt,
                                    "https://createmod.example.org/site/mods/"
                                    "create:andesite_casing"}));
    EXPECT_EQ(mods[1].name, "Steam N Rails");
    EXPECT_EQ(mods[1].web_url, "https://createmod.example.org/site/mods/steam_n_rails");
    // A link is text for the user to follow, never requested: kept as written.
    EXPECT_EQ(mods[2].web_url, "https://createmod.example.org/site/mods/..");

    // Without a site address the mod is still listed, just without a link.
    endpoints.createmod_site.clear();
    EXPECT_EQ(mod_details_from_ids(endpoints, ids)[1].web_url, std::nullopt);
}

}  // namespace
}  // namespace vexora
