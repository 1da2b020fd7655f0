// The createmod API's schematic object: absent and null members, strict types of what is
// present, repeated and unknown keys, the positional form.
#include "vexora-core/schematic_web/createmod_object.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vexora {
namespace {

// A failed read marks the test failed with the text and the error, then hands back a default
// RawSchematic so the remaining checks still run. The expectation matters where defaults are what
// the test wants, since an unreadable text would otherwise pass as an empty schematic.
RawSchematic read_ok(std::string_view text) {
    auto r = read_raw_schematic(text);
    EXPECT_TRUE(r) << text << ": " << (r ? "" : r.error().to_string());
    return r ? std::move(*r) : RawSchematic{};
}

// Expected nested values are built by parsing, so they are compared with a member as JSON values
// and not as text; spacing in the source plays no part.
json::Value parsed(std::string_view text) {
    auto v = json::parse_value(text);
    EXPECT_TRUE(v) << text;
    return v ? std::move(*v) : json::Value{};
}

// These are 27 keys, and the loops over the positional form repeat that number as a literal. A key
// added here needs those bounds raised as well.
constexpr const char* kKeys[] = {"id",
                                 "name",
                                 "title",
                                 "author",
                                 "created",
                                 "htmlContent",
                                 "content",
                                 "excerpt",
                                 "featuredImage",
                                 "gallery",
                                 "video",
                                 "categories",
                                 "tags",
                                 "mods",
                                 "htmlDependencies",
                                 "materials",
                                 "minecraftVersion",
                                 "createmodVersion",
                                 "blockCount",
                                 "dimX",
                                 "dimY",
                                 "dimZ",
                                 "views",
                                 "downloads",
                                 "rating",
                                 "ratingCount",
                                 "commentCount"};

TEST(RawSchematicReader, AbsentAndNullGiveTheDefaults) {
    const RawSchematic empty = read_ok("{}");
    // Comparing with a default object covers the members that have no check of their own below.
    EXPECT_EQ(empty, RawSchematic{});
    EXPECT_FALSE(empty.id);
    EXPECT_FALSE(empty.author);
    // Materials and rating are plain JSON values, so absence shows as a null value, while id and
    // author are tested as empty optionals.
    EXPECT_TRUE(empty.materials.is_null());
    EXPECT_TRUE(empty.rating.is_null());

    std::string all_null = "{";
    // The size is 1 only while the text is the lone opening brace, so the first key gets no comma
    // and each later one does: {"id":null,"name":null and so on.
    for (const char* key : kKeys)
        all_null += std::string(all_null.size() > 1 ? "," : "") + "\"" + key + "\":null";
    all_null += "}";
    EXPECT_EQ(read_ok(all_null), RawSchematic{});
    // Null everywhere in the positional form too.
    std::string nulls = "[null";
    // One null is already in the text, so the 26 added here make 27 elements, one for each entry
    // of kKeys.
    for (int i = 1; i < 27; ++i) nulls += ",null";
    EXPECT_EQ(read_ok(nulls + "]"), RawSchematic{});
}

TEST(RawSchematicReader, PresentValuesAreKeptAsSent) {
    // The values are picked so that any tidying would show: an HTML entity in the title, spaces
    // around the excerpt, a bare file name beside a full address, a rating sent as text and
    // negative counts.
    const RawSchematic r = read_ok(R"({
        "id": "r1", "name": "tower", "title": "Tall &amp; thin", "author": {"username": "ann"},
        "created": "2024-01-02", "htmlContent": "<p>x</p>", "content": "x", "excerpt": " e ",
        "featuredImage": "cover.png", "gallery": ["a.png", "https://x/b.png"], "video": "v",
        "categories": ["farms", {"name": "Trains"}], "tags": [1, null], "mods": ["create"],
        "htmlDependencies": "<b>d</b>", "materials": {"stone": 3}, "minecraftVersion": "1.20.1",
        "createmodVersion": "0.5.1", "blockCount": 10, "dimX": 1, "dimY": -2, "dimZ": 3,
        "views": -3, "downloads": 9223372036854775807, "rating": "4.5", "ratingCount": 2,
        "commentCount": 0})");
    EXPECT_EQ(r.id, "r1");
    EXPECT_EQ(r.title, "Tall &amp; thin");
    EXPECT_EQ(r.author, parsed(R"({"username":"ann"})"));
    EXPECT_EQ(r.excerpt, " e ");
    EXPECT_EQ(r.gallery, (std::vector<std::string>{"a.png", "https://x/b.png"}));
    ASSERT_EQ(r.categories.size(), 2u);
    EXPECT_EQ(r.categories[0], json::Value::of_string("farms"));
    EXPECT_EQ(r.categories[1], parsed(R"({"name":"Trains"})"));
    // A null inside tags stays in the list as a null value, whereas a null inside gallery, whose
    // elements are strings, fails the whole object.
    EXPECT_EQ(r.tags, (std::vector<json::Value>{json::Value::of_unsigned(1), json::Value{}}));
    EXPECT_EQ(r.materials, parsed(R"({"stone":3})"));
    EXPECT_EQ(r.dim_y, -2);
    EXPECT_EQ(r.views, -3);
    // 9223372036854775807 is the largest 64-bit signed value. One more is among the failing texts
    // in WrongTypesFailTheObject, so the two cases together fix the upper edge.
    EXPECT_EQ(r.downloads, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(r.rating, json::Value::of_string("4.5"));
    EXPECT_EQ(r.rating_count, 2);
}

TEST(RawSchematicReader, LooseMembersKeepTheirJsonType) {
    struct Case {
        std::string member;
        json::Value author;
        json::Value rating;
    };
    // The kind of number is part of the expectation: 4.5 must come back as a float and 4 as an
    // unsigned integer. False, 0 and [] are there because they are easily mistaken for absent.
    const std::vector<Case> cases = {
        {R"("author":"ann","rating":4.5)", json::Value::of_string("ann"),
         json::Value::of_float(4.5)},
        {R"("author":[1],"rating":4)", parsed("[1]"), json::Value::of_unsigned(4)},
        {R"("author":false,"rating":{"avg":1})", json::Value::of_bool(false),
         parsed(R"({"avg":1})")},
        {R"("author":0,"rating":[])", json::Value::of_unsigned(0), json::Value::array()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        const RawSchematic r = read_ok("{" + c.member + "}");
        EXPECT_EQ(r.author, c.author);
        EXPECT_EQ(r.rating, c.rating);
    }
    // Null is the one value that leaves author empty; false and 0 above are kept as values.
    EXPECT_FALSE(read_ok(R"({"author":null})").author);
}

TEST(RawSchematicReader, WrongTypesFailTheObject) {
    // Integers are judged by how they are written: 12.0 and 1e3 are whole numbers but still fail
    // for views. Null is accepted as the value of a member, yet fails as an element of gallery or
    // as the whole document.
    const std::vector<std::string> failing = {
        R"({"id":5})",
        R"({"title":5})",
        R"({"name":["a"]})",
        R"({"views":12.0})",
        R"({"views":1e3})",
        R"({"views":"12"})",
        R"({"views":9223372036854775808})",
        R"({"dimX":true})",
        R"({"commentCount":{}})",
        R"({"gallery":["a",null]})",
        R"({"gallery":"a.png"})",
        R"({"mods":[1]})",
        R"({"categories":"farms"})",
        R"({"tags":{}})",
        // Not an object or an array.
        "5",
        R"("tower")",
        "null",
        // Malformed inside a member that is skipped.
        R"({"unknown":[1,}, "name":"a"})",
        R"({"name":"a",})",
        "{} x",
    };
    for (const auto& text : failing) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(read_raw_schematic(text));
    }
    // The loop above only shows that reading fails. This case also checks the reason, and by
    // substring, so that text around it, such as a position, may change freely.
    auto numeric_id = read_raw_schematic(R"({"id":5})");
    ASSERT_FALSE(numeric_id);
    EXPECT_NE(numeric_id.error().to_string().find("expected a string"), std::string::npos)
        << numeric_id.error().to_string();
}

TEST(RawSchematicReader, KnownKeysOnceUnknownKeysSkipped) {
    // Both titles hold the same "a", so it is the repetition itself that fails and not a conflict
    // between values.
    auto twice = read_raw_schematic(R"({"title":"a","name":"n","title":"a"})");
    ASSERT_FALSE(twice);
    EXPECT_NE(twice.error().to_string().find("duplicate field `title`"), std::string::npos)
        << twice.error().to_string();

    const RawSchematic r =
        read_ok(R"({"extra":1,"extra":{"deep":[1,2]},"Title":"x","featured_image":"y","ID":"z",)"
                R"("view_count":-1,"\u0069d":"escaped","name":"n"})");
    // Only id and name are set, so comparing the whole object proves that none of the unknown keys
    // left a trace in another member.
    RawSchematic expected;
    expected.id = "escaped";
    expected.name = "n";
    EXPECT_EQ(r, expected);
    // A key written with escapes is the key it decodes to, repeated or not.
    EXPECT_FALSE(read_raw_schematic(R"({"id":"a","\u0069d":"b"})"));
}

TEST(RawSchematicReader, PositionalForm) {
    // The second position is the name, and null in the first leaves id at its default. The array
    // stops after three elements, so the members behind them keep their defaults too.
    RawSchematic named;
    named.name = "tower";
    EXPECT_EQ(read_ok(R"([null,"tower",null])"), named);
    EXPECT_EQ(read_ok("[]"), RawSchematic{});

    // The array is left open on purpose. With "r1" and 26 nulls it holds 27 elements, and the
    // checks below either close it there or add one more before closing.
    std::string full = R"(["r1")";
    for (int i = 1; i < 27; ++i) full += ",null";
    EXPECT_EQ(read_ok(full + "]").id, "r1");
    EXPECT_FALSE(read_raw_schematic(full + ",null]"));  // 28 elements
    EXPECT_FALSE(read_raw_schematic("[5]"));            // the id position is a text
}

TEST(RawSchematicReader, NestingIsBounded) {
    // The two depths bracket the limit without fixing it: 100 nested arrays must pass and 200 must
    // fail, so the limit can move between them without touching this test.
    const std::string shallow = std::string(100, '[') + std::string(100, ']');
    EXPECT_TRUE(read_raw_schematic(R"({"materials":)" + shallow + "}"));
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // The named members can all hold arbitrary JSON. The deep text is itself an array, so it has
    // the right outer type for categories and fails there for its depth.
    for (const char* key : {"materials", "rating", "author", "categories", "unknown"}) {
        SCOPED_TRACE(key);
        const std::string text = "{\"" + std::string(key) + "\":" + deep + "}";
        // Skipped members are checked without being built, and so without the limit.
        if (std::string_view(key) == "unknown") {
            EXPECT_TRUE(read_raw_schematic(text));
        } else {
            EXPECT_FALSE(read_raw_schematic(text));
        }
    }
}

}  // namespace
}  // namespace vexora
