// The JSON forms of the web-source records: what each reader accepts and refuses, and what
// the writers answer the front end.
#include "vexora-core/schematic/schematic_records.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "json/codec.hpp"

namespace vexora {
namespace {

// Feeds literal JSON to the readers of the web-source records and compares the writers' output as
// text. Tables of Case go through expect_cases, which only asks whether a reader accepts the text;
// card and detail parse one record that must be good, so that a test can look at its fields. Some
// rules recur: a missing key takes its default unless it is required, an unknown key is skipped, a
// repeated known key fails, and records from the web may also be arrays in field order.
struct Case {
    std::string text;
    bool accepted;
};

// Takes a function or a lambda whose result has has_value() and error().to_string(). EXPECT_EQ
// lets the remaining rows run after a mismatch, and the trace names the text that caused it.
template <class Read>
void expect_cases(Read read, const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = read(c.text);
        EXPECT_EQ(r.has_value(), c.accepted)
            << (r ? std::string("accepted") : r.error().to_string());
    }
}

// Goes through the list reader by wrapping the text in brackets, so exactly one card must come
// back. On failure it reports and returns a default card, which keeps the caller's comparisons
// from touching a missing value.
SchematicCard card(std::string_view text) {
    auto r = read_schematic_cards("[" + std::string(text) + "]");
    EXPECT_TRUE(r && r->size() == 1) << (r ? "" : r.error().to_string());
    return r && r->size() == 1 ? r->front() : SchematicCard{};
}

// For texts that must be accepted. A refusal is reported here and continues as a default record;
// texts meant to be refused belong in expect_cases.
SchematicDetail detail(std::string_view text) {
    auto r = read_schematic_detail(text);
    EXPECT_TRUE(r) << r.error().to_string();
    return r ? *r : SchematicDetail{};
}

TEST(SchematicCardJson, AbsentKeysTakeTheirDefaultsAndAreAllWrittenBack) {
    const SchematicCard only_name = card(R"({"name":"castle"})");
    SchematicCard expected;
    expected.name = "castle";
    EXPECT_EQ(only_name, expected);
    // Optional fields without a value are written as null, so the front end finds each key in each
    // card. The exact text also fixes the key order.
    EXPECT_EQ(
        schematic_json(only_name),
        R"({"provider":"createmod","name":"castle","title":"","description":"","featured_image":null,)"
        R"("rating":null,"views":0,"downloads":0,"author":null,"categories":[],"tags":[],"web_url":null,)"
        R"("formats":[],"supports_views":true})");

    // A card's counters are signed, unlike those of SchematicStat, which refuses -1.
    EXPECT_EQ(card(R"({"name":"a","views":-3})").views, -3);
    // An integer literal is accepted for a floating-point field; the reverse, 12.0 for a counter,
    // is refused.
    EXPECT_EQ(card(R"({"name":"a","rating":4})").rating, 4.0);
    EXPECT_EQ(card(R"({"name":"a","rating":null})").rating, std::nullopt);
    // An empty author stays an empty string and is not turned into an absent one.
    EXPECT_EQ(card(R"({"name":"a","author":""})").author, "");
    EXPECT_EQ(card(R"({"name":"a","comments":{"n":[1,2]}})").name, "a");

    // In array form the values follow the order in which the fields are written, and fields past
    // the end of the array keep their defaults.
    const SchematicCard positional = card(R"(["abfielder","tower"])");
    EXPECT_EQ(positional.provider, "abfielder");
    EXPECT_EQ(positional.name, "tower");
    EXPECT_TRUE(positional.supports_views);
}

TEST(SchematicCardJson, ABadCardFailsTheWholeAnswer) {
    // A card has fourteen fields. The first fourteen values here fit them, so only the surplus
    // fifteenth can make the reader refuse.
    const std::string fifteen = R"(["p","n","t","d",null,null,0,0,null,[],[],null,[],true,1])";
    // One bad card refuses the whole search answer instead of being dropped from it. ["p"] fails
    // because the required name is the second value. The page is an unsigned 32-bit number, so
    // 4294967295 is the last one accepted, while total may be negative. White space around the
    // document is allowed, any other text after it is not.
    expect_cases(read_schematic_search,
                 {
                     {R"({"items":[{"name":"a"},{"name":"b"}]})", true},
                     {R"({"items":[{"name":"a"},{"title":"no name"}]})", false},
                     {R"({"items":[{"name":null}]})", false},
                     {R"({"items":[{"name":"a","views":12.0}]})", false},
                     {R"({"items":[{"name":"a","views":"12"}]})", false},
                     {R"({"items":[{"name":"a","views":null}]})", false},
                     {R"({"items":[{"name":"a","rating":"4.5"}]})", false},
                     {R"({"items":[{"name":"a","provider":null}]})", false},
                     {R"({"items":[{"name":"a","tags":["x",1]}]})", false},
                     {R"({"items":[{"name":"a","supports_views":0}]})", false},
                     {R"({"items":[{"name":"a","name":"a"}]})", false},
                     {R"({"items":[["p"]]})", false},
                     {R"({"items":[)" + fifteen + "]}", false},
                     {R"({"items":[null]})", false},
                     {R"({"items":null})", false},
                     {R"({"page":4294967295})", true},
                     {R"({"page":4294967296})", false},
                     {R"({"page":-1})", false},
                     {R"({"total":-5})", true},
                     {R"({"has_next":null})", false},
                     {"null", false},
                     {"\"text\"", false},
                     {" {} ", true},
                     {"{} x", false},
                     {"{}{}", false},
                     {R"({"extra":[1,}})", false},  // a skipped value is still checked
                 });
}

TEST(SchematicListsJson, HomeAndSearchDefaultsAndOrder) {
    auto search = read_schematic_search("{}");
    ASSERT_TRUE(search);
    // Every field may be missing: an empty object equals a default search.
    EXPECT_EQ(*search, SchematicSearch{});
    EXPECT_EQ(schematic_json(*search), R"({"items":[],"page":0,"has_next":false,"total":0})");

    auto home = read_schematic_home(R"({"highest":[{"name":"h"}],"trending":[]})");
    ASSERT_TRUE(home);
    EXPECT_TRUE(home->latest.empty());
    ASSERT_EQ(home->highest.size(), 1u);
    // The lists are written in the type's own order, although the input named "highest" first.
    EXPECT_TRUE(
        schematic_json(*home).starts_with(R"({"trending":[],"latest":[],"highest":[{"provider")"));
    // A missing list is empty, but a null one is refused.
    EXPECT_FALSE(read_schematic_home(R"({"latest":null})"));
}

TEST(SchematicDetailJson, OnlyANameGivesEveryDefault) {
    const SchematicDetail d = detail(R"({"name":"castle"})");
    SchematicDetail expected;
    expected.name = "castle";
    EXPECT_EQ(d, expected);
    const std::string written = schematic_json(d);
    // Only the beginning and the end of the text are compared; the equality above covers the
    // fields between them as values.
    EXPECT_TRUE(written.starts_with(
        R"({"provider":"createmod","id":null,"name":"castle","title":"","author":null,)"))
        << written;
    EXPECT_NE(
        written.find(
            R"("dimensions":{"x":0,"y":0,"z":0},"views":0,"downloads":0,"rating":null,)"
            R"("rating_count":0,"comment_count":0,"web_url":null,"formats":[],"supports_views":true})"),
        std::string::npos)
        << written;
}

TEST(SchematicDetailJson, FieldRules) {
    // For these four fields null means the same as leaving the key out. For title or provider,
    // null is an error.
    EXPECT_EQ(
        detail(R"({"name":"a","id":null,"author":null,"featured_image":null,"web_url":null})"),
        detail(R"({"name":"a"})"));
    EXPECT_EQ(detail(R"({"name":"a","author":""})").author, "");
    EXPECT_EQ(detail(R"({"name":"a","rating":4})").rating, 4.0);
    // Ratings are not held to a range.
    EXPECT_EQ(detail(R"({"name":"a","rating":-1.5})").rating, -1.5);
    EXPECT_EQ(detail(R"({"name":"a","views":-3})").views, -3);
    // The largest signed 64-bit value still fits; one more is refused in the table of the next
    // test.
    EXPECT_EQ(detail(R"({"name":"a","views":9223372036854775807})").views,
              std::numeric_limits<std::int64_t>::max());
    // A short array fills from the front, so [3,4] leaves the third size at 0. A fourth value is
    // refused.
    EXPECT_EQ(detail(R"({"name":"a","dimensions":[3,4]})").dimensions,
              (SchematicDimensions{3, 4, 0}));
    EXPECT_EQ(detail(R"({"name":"a","dimensions":{"x":5}})").dimensions,
              (SchematicDimensions{5, 0, 0}));
    // Keys are matched by exact case: "X" is an unknown key, so all three sizes stay 0.
    EXPECT_EQ(detail(R"({"name":"a","dimensions":{"X":5}})").dimensions,
              (SchematicDimensions{0, 0, 0}));
    // Only the name of a material is required; the count becomes 0 and the last field stays
    // absent.
    EXPECT_EQ(detail(R"({"name":"a","materials":[{"name":"Stone"}]})").materials,
              (std::vector<SchematicMaterial>{{"Stone", 0, std::nullopt}}));
    EXPECT_EQ(detail(R"({"name":"a","materials":[["Stone",12,"minecraft:stone"]]})").materials,
              (std::vector<SchematicMaterial>{{"Stone", 12, "minecraft:stone"}}));
    // A required mod needs both id and name; the other two fields may be missing.
    EXPECT_EQ(
        detail(R"({"name":"a","required_mod_details":[{"id":"create","name":"Create"}]})")
            .required_mod_details,
        (std::vector<SchematicRequiredMod>{{"create", "Create", std::nullopt, std::nullopt}}));
    EXPECT_FALSE(detail(R"({"name":"a","supports_views":false})").supports_views);
    // The detail record uses rating_count and comment_count, so the camel-case spellings are
    // skipped as unknown and both counts stay 0. The repeated "x" does no harm because only known
    // keys must be unique.
    const SchematicDetail camel =
        detail(R"({"name":"a","ratingCount":3,"commentCount":4,"x":1,"x":2})");
    EXPECT_EQ(camel.rating_count, 0);
    EXPECT_EQ(camel.comment_count, 0);

    // The null holds the place of the id, so that "castle" lands on the third field, the name.
    const SchematicDetail positional = detail(R"(["abfielder",null,"castle"])");
    EXPECT_EQ(positional.provider, "abfielder");
    EXPECT_EQ(positional.id, std::nullopt);
    EXPECT_EQ(positional.name, "castle");
}

TEST(SchematicDetailJson, AnyBadPartFailsTheRecord) {
    // Nested records are as strict as the outer one: a null material or a history entry with two
    // of its three fields fails the whole detail. 1e3 is refused for a counter although its value
    // is whole, as the notation makes it a floating-point number. ["abfielder",null] ends before
    // the required name.
    expect_cases(read_schematic_detail,
                 {
                     {"{}", false},
                     {R"({"name":"a","provider":null})", false},
                     {R"({"name":"a","title":null})", false},
                     {R"({"name":"a","video":null})", false},
                     {R"({"name":"a","description_html":null})", false},
                     {R"({"name":"a","rating":"4.5"})", false},
                     {R"({"name":"a","views":12.0})", false},
                     {R"({"name":"a","views":1e3})", false},
                     {R"({"name":"a","views":"12"})", false},
                     {R"({"name":"a","views":9223372036854775808})", false},
                     {R"({"name":"a","dimensions":[1,2,3,4]})", false},
                     {R"({"name":"a","dimensions":null})", false},
                     {R"({"name":"a","dimensions":{"x":1.5}})", false},
                     {R"({"name":"a","materials":[null]})", false},
                     {R"({"name":"a","materials":null})", false},
                     {R"({"name":"a","required_mod_details":[{"id":"create"}]})", false},
                     {R"({"name":"a","version_history":[{"version":"1","date":"d"}]})", false},
                     {R"({"name":"a","version_history":[["1","d","c"]]})", true},
                     {R"({"name":"a","supports_views":null})", false},
                     {R"({"name":"a","tags":["x"],"tags":["x"]})", false},
                     {R"(["abfielder",null])", false},
                     {R"({"name":"a"} [])", false},
                 });
}

// The values are picked to be easy to lose on the way: quotes inside a name, an empty author next
// to absent fields, a negative size and a false where the default is true.
TEST(SchematicDetailJson, WhatIsWrittenReadsBackEqual) {
    SchematicDetail full;
    full.provider = "abfielder";
    full.id = "42";
    full.name = "tower \"one\"";
    full.author = "";
    full.gallery = {"https://img.example.org/1.png"};
    full.required_mod_details = {
        {"create", "Create", "https://img.example.org/c.png", std::nullopt}};
    full.materials = {{"Stone", 12, "minecraft:stone"}};
    full.version_history = {{"1.0", "2024-01-01", "first"}};
    full.dimensions = {3, -4, 5};
    full.rating = 4.25;
    full.rating_count = 7;
    full.formats = {"litematic", "schem"};
    full.supports_views = false;
    auto back = read_schematic_detail(schematic_json(full));
    ASSERT_TRUE(back) << back.error().to_string();
    EXPECT_EQ(*back, full);

    // JSON has no notation for NaN or infinity. Writing null keeps the text readable, at the price
    // that such a rating comes back as absent.
    for (const double odd : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        SchematicDetail d;
        d.name = "a";
        d.rating = odd;
        const std::string written = schematic_json(d);
        EXPECT_NE(written.find(R"("rating":null)"), std::string::npos) << written;
        EXPECT_EQ(read_schematic_detail(written)->rating, std::nullopt);
    }
}

TEST(SchematicFiltersJson, ListsOfChoices) {
    auto empty = read_schematic_filters("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(
        schematic_json(*empty),
        R"({"categories":[],"mc_versions":[],"create_versions":[],"formats":[],"themes":[],"sizes":[]})");
    // An option needs its value; a missing label is left empty and is not copied from the value.
    // Object and array forms may be mixed in one list.
    auto labelled =
        read_schematic_filters(R"({"sizes":[{"value":"small"},["huge","Huge"]],"other":1})");
    ASSERT_TRUE(labelled);
    EXPECT_EQ(labelled->sizes, (std::vector<FilterOption>{{"small", ""}, {"huge", "Huge"}}));
    expect_cases(read_schematic_filters,
                 {
                     {R"({"categories":null})", false},
                     {R"({"categories":[{"label":"No value"}]})", false},
                     {R"({"categories":[{"value":1}]})", false},
                     {R"({"categories":[{"value":"a","label":null}]})", false},
                     {R"({"themes":[],"themes":[]})", false},
                     {"null", false},
                 });
}

TEST(SchematicSearchParamsJson, ReadAsTheCommandReadsThem) {
    // Wraps the general JSON reader for this type in a lambda, so that expect_cases can call it
    // like the named readers.
    auto read = [](std::string_view text) { return json::read_text<SchematicSearchParams>(text); };
    auto empty = read("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, SchematicSearchParams{});
    // "mcVersion" is not a key of this type: it is skipped without an error, and mc_version stays
    // empty.
    auto some = read(R"({"query":"farm","mcVersion":"1.20.1","page":3})");
    ASSERT_TRUE(some);
    EXPECT_EQ(some->query, "farm");
    EXPECT_EQ(some->mc_version, "");
    EXPECT_EQ(some->page, 3u);
    // Here the array form is refused, unlike for cards, details and statistics.
    expect_cases(read, {
                           {R"({"query":null})", false},
                           {R"({"page":-1})", false},
                           {R"({"page":1.5})", false},
                           {R"({"page":4294967296})", false},
                           {R"(["farm"])", false},
                       });
}

TEST(SchematicStatJson, CountersAreNonNegativeIntegers) {
    // Statistics use camel-case keys, so ratingCount is read here while the detail record skips
    // it.
    auto stats = read_schematic_stats(
        R"([{"name":"a"},{"name":"b","rating":4,"ratingCount":2,"extra":null},["c",5]])");
    ASSERT_TRUE(stats) << stats.error().to_string();
    ASSERT_EQ(stats->size(), 3u);
    EXPECT_EQ((*stats)[0], (SchematicStat{"a", 0, 0, 0.0, 0, 0}));
    EXPECT_EQ((*stats)[1], (SchematicStat{"b", 0, 0, 4.0, 2, 0}));
    // The array form fills name and views; the other counters stay 0.
    EXPECT_EQ((*stats)[2], (SchematicStat{"c", 5, 0, 0.0, 0, 0}));
    EXPECT_EQ(
        schematic_json(std::vector<SchematicStat>{{"a", 1, 2, 4.5, 3, 4}}),
        R"([{"name":"a","views":1,"downloads":2,"rating":4.5,"ratingCount":3,"commentCount":4}])");
    // "rating_count" is an unknown key here, so even its text value is accepted. An empty inner
    // array lacks the required name, and a single object is refused because the answer must be a
    // list.
    expect_cases(read_schematic_stats, {
                                           {R"([{"name":"a","views":null}])", false},
                                           {R"([{"name":"a","views":-1}])", false},
                                           {R"([{"name":"a","views":2.5}])", false},
                                           {R"([{"name":"a","rating":null}])", false},
                                           {R"([{"name":"a","rating_count":"x"}])", true},
                                           {R"([{"name":"a","views":1,"views":1}])", false},
                                           {R"([{"views":1}])", false},
                                           {R"([[]])", false},
                                           {R"({"name":"a"})", false},
                                       });
}

}  // namespace
}  // namespace vexora
