// The record engine on the sample records: messages from text and from values, tagged choices.
#include "json/codec.hpp"

#include <gtest/gtest.h>

#include "sample_records.hpp"

namespace json_test {
namespace {

using json::Origin;

std::string text_error(std::string_view input) {
    auto r = json::read_text<Sample>(input);
    return r ? std::string("ok") : r.error().to_string();
}

std::string value_error(std::string_view input) {
    auto v = json::parse_value(input);
    if (!v) return "bad test input: " + v.error().to_string();
    auto r = json::read_value<Sample>(*v, Origin::Parsed);
    return r ? std::string("ok") : r.error().to_string();
}

struct Case {
    const char* input;
    const char* text;   // from text
    const char* value;  // from a parsed value
};

struct SyntaxCase {
    const char* input;
    const char* want;
};

TEST(RecordCodec, MessagesFromTextAndFromParsedValues) {
    const Case cases[] = {
        {"{}", "missing field `id` at line 1 column 2", "missing field `id`"},
        {R"({"id":"a","id":"b"})", "duplicate field `id` at line 1 column 14", "ok"},
        {R"({"id":"a","colour":"red","color":"blue"})",
         "duplicate field `colour` at line 1 column 32", "duplicate field `colour`"},
        {R"({"id":5})", "invalid type: integer `5`, expected a string at line 1 column 7",
         "invalid type: integer `5`, expected a string"},
        {R"({"id":null})", "invalid type: null, expected a string at line 1 column 10",
         "invalid type: null, expected a string"},
        {R"({"id":{}})", "invalid type: map, expected a string at line 1 column 6",
         "invalid type: map, expected a string"},
        {R"({"id":"a","size":4096.0})",
         "invalid type: floating point `4096.0`, expected u32 at line 1 column 23",
         "invalid type: floating point `4096.0`, expected u32"},
        {R"({"id":"a","size":-1})", "invalid value: integer `-1`, expected u32 at line 1 column 19",
         "invalid value: integer `-1`, expected u32"},
        {R"({"id":"a","size":4294967296})",
         "invalid value: integer `4294967296`, expected u32 at line 1 column 27",
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"id":"a","count":18446744073709551616})",
         "invalid value: integer `18446744073709551616`, expected u64 at line 1 column 38",
         "invalid value: integer `18446744073709551616`, expected u64"},
        {R"({"id":"a","count":1e23})",
         "invalid type: floating point `100000000000000000000000.0`, expected u64 at line 1 column "
         "22",
         "invalid type: floating point `100000000000000000000000.0`, expected u64"},
        {R"({"id":"a","tags":["x",1]})",
         "invalid type: integer `1`, expected a string at line 1 column 23",
         "invalid type: integer `1`, expected a string"},
        {R"({"id":"a","tags":null})", "invalid type: null, expected a sequence at line 1 column 21",
         "invalid type: null, expected a sequence"},
        {R"({"id":"a","pair":[1]})",
         "invalid length 1, expected a tuple of size 2 at line 1 column 20",
         "invalid length 1, expected a tuple of size 2"},
        {R"({"id":"a","pair":[1,2,3]})", "trailing characters at line 1 column 23",
         "invalid length 3, expected fewer elements in array"},
        {R"({"id":"a","pair":[70000,1]})",
         "invalid value: integer `70000`, expected u16 at line 1 column 23",
         "invalid value: integer `70000`, expected u16"},
        {R"({"id":"a","colour":"Red"})",
         "unknown variant `Red`, expected one of `red`, `green`, `blue` at line 1 column 24",
         "unknown variant `Red`, expected one of `red`, `green`, `blue`"},
        {R"({"id":"a","colour":null})",
         "invalid type: null, expected string or map at line 1 column 23",
         "invalid type: null, expected string or map"},
        {R"({"id":"a","colour":{"green":null}})", "ok", "ok"},
        {R"({"id":"a","colour":{"green":1}})",
         "invalid type: integer `1`, expected unit at line 1 column 30",
         "invalid type: integer `1`, expected unit"},
        {R"({"id":"a","colour":{}})",
         "invalid value: map, expected map with a single key at line 1 column 21",
         "invalid value: map, expected map with a single key"},
        {R"({"id":"a","on":null})", "invalid type: null, expected a boolean at line 1 column 19",
         "invalid type: null, expected a boolean"},
        {R"({"id":"a","switches":{"x":"y"}})",
         "invalid type: string \"y\", expected a boolean at line 1 column 29",
         "invalid type: string \"y\", expected a boolean"},
        {R"({"id":"a","inner":{}})", "missing field `name` at line 1 column 20",
         "missing field `name`"},
        {R"({"id":"a","inner":5})",
         "invalid type: integer `5`, expected struct Inner at line 1 column 19",
         "invalid type: integer `5`, expected struct Inner"},
        {R"({"id":"a","x":{"deep":[1,{"y":null}]}})", "ok", "ok"},
        {R"({"id":"a"} x)", "trailing characters at line 1 column 12",
         "bad test input: trailing characters at line 1 column 12"},
        {"[]", "invalid length 0, expected struct Sample with 9 elements at line 1 column 2",
         "invalid length 0, expected struct Sample with 9 elements"},
        {R"(["a"])", "ok", "ok"},
        {R"(["a",null,[],null,"red",true,{},null,0,1])", "trailing characters at line 1 column 40",
         "invalid length 10, expected fewer elements in array"},
        {"\"x\"", "invalid type: string \"x\", expected struct Sample at line 1 column 3",
         "invalid type: string \"x\", expected struct Sample"},
        {R"({"id":"a\nb\u001b\"q"})", "ok", "ok"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_error(c.input), c.text) << "text: " << c.input;
        EXPECT_EQ(value_error(c.input), c.value) << "value: " << c.input;
    }
}

TEST(RecordCodec, ShortArrayLengthIsThePositionOrTheCountPresent) {
    struct LengthCase {
        const char* input;
        const char* positional;
        const char* counted;
    };
    const LengthCase cases[] = {
        {"[]", "invalid length 1, expected struct Positional with 2 elements at line 1 column 2",
         "invalid length 0, expected struct Counted with 2 elements at line 1 column 2"},
        {R"(["l"])",
         "invalid length 1, expected struct Positional with 2 elements at line 1 column 5",
         "invalid length 1, expected struct Counted with 2 elements at line 1 column 5"},
        {R"(["l","i"])", "ok", "ok"},
    };
    for (const auto& c : cases) {
        auto p = json::read_text<Positional>(c.input);
        auto n = json::read_text<Counted>(c.input);
        EXPECT_EQ(p ? std::string("ok") : p.error().to_string(), c.positional) << c.input;
        EXPECT_EQ(n ? std::string("ok") : n.error().to_string(), c.counted) << c.input;
    }
}

TEST(RecordCodec, ParsedValuesAreReadInByteOrderOfTheirKeys) {
    // Both `on` and `id` are wrong; the first in byte order is reported.
    EXPECT_EQ(value_error(R"({"on":"x","id":5})"), "invalid type: integer `5`, expected a string");
    EXPECT_EQ(text_error(R"({"on":"x","id":5})"),
              "invalid type: string \"x\", expected a boolean at line 1 column 9");
}

TEST(RecordCodec, FoundStringsAreShownEscaped) {
    EXPECT_EQ(value_error(R"({"id":"a","on":"q\"\\\n\r\t\u001b\u007f"})"),
              "invalid type: string \"q\\\"\\\\\\n\\r\\t\\u{1b}\\u{7f}\", expected a boolean");
}

TEST(RecordCodec, WritesEveryKeyInOrderAndReadsBack) {
    auto r = json::read_text<Sample>(
        R"({"switches":{"b":true,"a":false,"b":false},"id":"x\u0001/é","pair":[854,480],"color":"blue","inner":{"name":"n"}})");
    ASSERT_TRUE(r) << r.error().to_string();
    std::string compact = json::to_text(*r, json::Layout::Compact);
    EXPECT_EQ(
        compact,
        R"({"id":"x\u0001/é","size":null,"tags":[],"pair":[854,480],"colour":"blue","on":true,)"
        R"("switches":{"a":false,"b":false},"inner":{"name":"n","flag":false},"count":0})");
    std::string pretty = json::to_text(*r, json::Layout::Pretty);
    EXPECT_EQ(pretty,
              "{\n  \"id\": \"x\\u0001/é\",\n  \"size\": null,\n  \"tags\": [],\n  \"pair\": [\n   "
              " 854,\n    480\n  ],\n"
              "  \"colour\": \"blue\",\n  \"on\": true,\n  \"switches\": {\n    \"a\": false,\n    "
              "\"b\": false\n  },\n"
              "  \"inner\": {\n    \"name\": \"n\",\n    \"flag\": false\n  },\n  \"count\": 0\n}");
    auto again = json::read_text<Sample>(pretty);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *r);
    EXPECT_EQ(json::to_text(*again, json::Layout::Pretty), pretty);
}

std::string choice_text(std::string_view input) {
    auto r = json::read_text<Choice>(input);
    return r ? json::to_text(*r, json::Layout::Compact) : r.error().to_string();
}

std::string choice_value(std::string_view input) {
    auto v = json::parse_value(input);
    if (!v) return "bad test input";
    auto r = json::read_value<Choice>(*v);
    return r ? json::to_text(*r, json::Layout::Compact) : r.error().to_string();
}

TEST(TaggedCodec, ObjectAndArrayForms) {
    const Case cases[] = {
        {R"({"url":"u","kind":"link"})", R"({"kind":"link","url":"u","fast":false})",
         R"({"kind":"link","url":"u","fast":false})"},
        {R"({"kind":"nothing","url":"u"})", R"({"kind":"nothing"})", R"({"kind":"nothing"})"},
        {R"({"kind":"link"})", "missing field `url` at line 1 column 15", "missing field `url`"},
        {R"({"url":"u"})", "missing field `kind` at line 1 column 11", "missing field `kind`"},
        {R"({"kind":"link","kind":"link"})", "duplicate field `kind` at line 1 column 21",
         "bad test input"},
        {R"({"kind":"Link"})",
         "unknown variant `Link`, expected `nothing` or `link` at line 1 column 14",
         "unknown variant `Link`, expected `nothing` or `link`"},
        {R"({"kind":1})",
         "invalid type: integer `1`, expected variant identifier at line 1 column 9",
         "invalid type: integer `1`, expected variant identifier"},
        {R"({"kind":"link","url":"a","url":"b"})", "duplicate field `url` at line 1 column 35",
         "bad test input"},
        {"null", "invalid type: null, expected internally tagged enum Choice at line 1 column 4",
         "invalid type: null, expected internally tagged enum Choice"},
        {"[]", "missing field `kind` at line 1 column 2", "missing field `kind`"},
        {R"(["link"])",
         "invalid length 0, expected struct variant Choice::Link with 2 elements at line 1 column "
         "8",
         "invalid length 0, expected struct variant Choice::Link with 2 elements"},
        {R"(["link","u"])", R"({"kind":"link","url":"u","fast":false})",
         R"({"kind":"link","url":"u","fast":false})"},
        {R"(["link","u",true,3])",
         "invalid length 3, expected 2 elements in sequence at line 1 column 19",
         "invalid length 3, expected 2 elements in sequence"},
        {R"(["nothing",1])",
         "invalid length 1, expected 0 elements in sequence at line 1 column 13",
         "invalid length 1, expected 0 elements in sequence"},
        {R"([5])", "invalid type: integer `5`, expected variant identifier at line 1 column 2",
         "invalid type: integer `5`, expected variant identifier"},
    };
    for (const auto& c : cases) {
        if (std::string_view(c.value) == "bad test input") {
            // a parsed object cannot hold a key twice
            EXPECT_EQ(choice_text(c.input), c.text) << c.input;
            continue;
        }
        EXPECT_EQ(choice_text(c.input), c.text) << "text: " << c.input;
        EXPECT_EQ(choice_value(c.input), c.value) << "value: " << c.input;
    }
}

TEST(TaggedCodec, DeepUnknownValuesDoNotCountAgainstTheLimit) {
    std::string deep = std::string(5000, '[') + std::string(5000, ']');
    EXPECT_EQ(choice_text(R"({"kind":"link","url":"u","junk":)" + deep + "}"),
              R"({"kind":"link","url":"u","fast":false})");
}

std::string whole_text(std::string_view input) {
    auto r = json::read_text<WholeChoice>(input);
    return r ? json::to_text(*r, json::Layout::Compact) : r.error().to_string();
}

// What no variant reads is checked and dropped, not held: it fails exactly as a held value did,
// and array elements past the variant's fields are still counted.
TEST(TaggedCodec, DroppedEntriesFailAsHeldOnes) {
    // Both ways of reading a choice, the tag checked as soon as it is met or the whole value
    // taken in first, give the same answers.
    const SyntaxCase cases[] = {
        {R"({"kind":"link","url":"u","junk":[1,]})", "trailing comma at line 1 column 36"},
        {R"({"junk":{"a":1,},"kind":"link","url":"u"})", "trailing comma at line 1 column 16"},
        {"{\"kind\":\"nothing\",\"url\":\"\xFF\"}",
         "invalid unicode code point at line 1 column 27"},
        {R"({"kind":"link","url":"u","junk":1e400})", "number out of range at line 1 column 37"},
        {R"({"kind":"link","url":"u","junk":"\ud800x"})",
         "unexpected end of hex escape at line 1 column 40"},
        {R"({"kind":"link","url":"u","junk":[)", "EOF while parsing a list at line 1 column 33"},
        {R"({"kind":"nothing","url":5,"fast":[{}]})", "{\"kind\":\"nothing\"}"},
        {R"(["link","u",true,[1,]])", "trailing comma at line 1 column 21"},
        {R"(["link","u",true,[[]],{"a":"b"}])",
         "invalid length 4, expected 2 elements in sequence at line 1 column 32"},
        {R"(["nothing",1,[2]])",
         "invalid length 2, expected 0 elements in sequence at line 1 column 17"},
        {R"(["link",5,true,3])",
         "invalid type: integer `5`, expected a string at line 1 column 17"},
        {R"(["link","u",true,3)", "EOF while parsing a list at line 1 column 18"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(choice_text(c.input), c.want) << "choice: " << c.input;
        EXPECT_EQ(whole_text(c.input), c.want) << "whole: " << c.input;
    }
    // An enumeration's object form holds only its first member, and of its value the kind.
    const SyntaxCase colours[] = {
        {R"({"id":"a","colour":{"green":null,"x":[1,]}})", "trailing comma at line 1 column 41"},
        {R"({"id":"a","colour":{"green":[[]],"x":1}})",
         "invalid value: map, expected map with a single key at line 1 column 39"},
        {R"({"id":"a","colour":{"green":[[]]}})",
         "invalid type: sequence, expected unit at line 1 column 33"},
        {"{\"id\":\"a\",\"colour\":{\"green\":{\"a\":\"\xFF\"}}}",
         "invalid unicode code point at line 1 column 36"},
    };
    for (const auto& c : colours) EXPECT_EQ(text_error(c.input), c.want) << c.input;
}

TEST(Paths, TrackedReadersNameTheWayToTheFault) {
    auto r = json::read_text<Sample>(R"({"id":"a","tags":["x",2]})", {.track_path = true});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().to_string(),
              "tags[1]: invalid type: integer `2`, expected a string at line 1 column 23");
    auto m = json::read_text<Sample>(R"({"id":"a","inner":{}})", {.track_path = true});
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error().to_string(), "inner: missing field `name` at line 1 column 20");
    auto top = json::read_text<Sample>("{}", {.track_path = true});
    EXPECT_EQ(top.error().to_string(), "missing field `id` at line 1 column 2");
    json::JsonReadError unknown_only{"m", 1, 1, {json::PathSegment::unknown()}, true};
    EXPECT_EQ(unknown_only.to_string(), "m at line 1 column 1");
}

TEST(FloatFormat, ShortestRoundTripInPlainDecimal) {
    const std::pair<double, const char*> cases[] = {
        {4096, "4096.0"},
        {1.5, "1.5"},
        {1e23, "100000000000000000000000.0"},
        {18446744073709551616.0, "18446744073709552000.0"},
        {0.1, "0.1"},
        {1e-7, "0.0000001"},
        {-0.0, "-0.0"},
        {-2.25, "-2.25"},
    };
    for (auto [v, s] : cases) EXPECT_EQ(json::format_float(v), s);
}

}  // namespace
}  // namespace json_test
