// Syntax messages and their positions, through the plain value parser and the skipper.
#include "json/text_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "json/value.hpp"

namespace json {
namespace {

struct SyntaxCase {
    const char* input;
    const char* message;
};

// Columns count the bytes of the line up to and including the one refused, so `[1 2]` fails at
// column 4; at end of input they count the bytes read. Raw bytes that are not UTF-8 are the
// exception: they are judged once the string closes, so the 0xFF case names the closing quote at
// column 3.
TEST(TextReader, SyntaxErrorsArePlacedAtTheOffendingByte) {
    const SyntaxCase cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"   ", "EOF while parsing a value at line 1 column 3"},
        {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
        {"[1, 2", "EOF while parsing a list at line 1 column 5"},
        {"{\"a\": 1", "EOF while parsing an object at line 1 column 7"},
        {"\"abc", "EOF while parsing a string at line 1 column 4"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
        {"tru", "EOF while parsing a value at line 1 column 3"},
        {"trux", "expected ident at line 1 column 4"},
        {"nul", "EOF while parsing a value at line 1 column 3"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"{\"a\":1,}", "trailing comma at line 1 column 8"},
        {"1 2", "trailing characters at line 1 column 3"},
        {"\"\\x\"", "invalid escape at line 1 column 3"},
        {"01", "invalid number at line 1 column 2"},
        {"-", "EOF while parsing a value at line 1 column 1"},
        {"-a", "invalid number at line 1 column 2"},
        {"1.", "EOF while parsing a value at line 1 column 2"},
        {"1.e5", "invalid number at line 1 column 3"},
        {"1e", "EOF while parsing a value at line 1 column 2"},
        {"1e+x", "invalid number at line 1 column 4"},
        {"1e400", "number out of range at line 1 column 5"},
        {"\"\xFF\"", "invalid unicode code point at line 1 column 3"},
        {"\"a\x01\"",
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"\"\\udc00\"", "lone leading surrogate in hex escape at line 1 column 7"},
        {"\"\\ud800x\"", "unexpected end of hex escape at line 1 column 8"},
        {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
        {"\"\\u12", "EOF while parsing a string at line 1 column 5"},
        {"\n\n  ]", "expected value at line 3 column 3"},
        {"[\n1,\n\n", "EOF while parsing a value at line 4 column 0"},
    };
    for (const auto& c : cases) {
        auto v = parse_value(c.input);
        // Has to be an ASSERT: asking a result that holds a value for its error is undefined.
        ASSERT_FALSE(v) << c.input;
        EXPECT_EQ(v.error().to_string(), c.message) << "input: " << c.input;
        // A value checked to be dropped fails exactly as one being built.
        TextReader r(c.input);
        auto checked = r.check_value();
        // check_value stops right after one value, so `1 2` passes it and fails only in
        // end_of_document.
        if (checked) checked = r.end_of_document();
        ASSERT_FALSE(checked) << c.input;
        EXPECT_EQ(checked.error().to_string(), c.message) << "checked: " << c.input;
    }
}

TEST(TextReader, RecursionLimitTripsWhenThe128thLevelOpens) {
    std::string ok = std::string(127, '[') + std::string(127, ']');
    EXPECT_TRUE(parse_value(ok));
    // One level more than the text above. The bracket that trips the limit is reported before it
    // is eaten, hence column 128 and not 127.
    std::string deep = std::string(128, '[') + std::string(128, ']');
    auto v = parse_value(deep);
    ASSERT_FALSE(v);
    EXPECT_EQ(v.error().to_string(), "recursion limit exceeded at line 1 column 128");
}

TEST(TextReader, SkippingIsIterativeAndUnlimited) {
    // Far past the limit of parse_value. skip_value takes no depth counter and keeps its open
    // brackets in a string, not on the call stack.
    std::string deep = std::string(200000, '[') + std::string(200000, ']');
    TextReader r(deep);
    EXPECT_TRUE(r.skip_value());
    std::string bad = "[[{\"a\": [1, tru]}]]";
    TextReader r2(bad);
    auto s = r2.skip_value();
    ASSERT_FALSE(s);
    // The byte at column 16 is the `]` found where the `e` of `true` was due.
    EXPECT_EQ(s.error().to_string(), "expected ident at line 1 column 16");
}

TEST(TextReader, ParsedObjectsAreSortedAndKeepTheLastRepeatedKey) {
    auto v = parse_value(R"({"b":1,"a":2,"b":3,"é":4,"Z":5})");
    ASSERT_TRUE(v);
    // Order is by byte, not by alphabet: `Z` is 0x5A and comes before `a` at 0x61, while `é`
    // begins with 0xC3 and comes last.
    EXPECT_EQ(to_compact(*v), R"({"Z":5,"a":2,"b":3,"é":4})");
}

TEST(TextReader, ArgumentsAreSortedAndKeepEveryRepeatedKeyForTheRecordReaders) {
    auto v = parse_arguments(R"({"b":1,"a":{"y":[{"k":1,"j":2,"k":3}],"x":0},"b":3,"Z":5})");
    ASSERT_TRUE(v);
    // Sorting reaches objects inside arrays too, and equal keys stay in the order they were read:
    // `k` 1 before `k` 3.
    EXPECT_EQ(to_compact(*v), R"({"Z":5,"a":{"x":0,"y":[{"j":2,"k":1,"k":3}]},"b":1,"b":3})");
    // Of the repeated keys, find gives the last.
    EXPECT_EQ(to_compact(*v->find("b")), "3");
    EXPECT_EQ(parse_arguments("{} x").error().to_string(), parse_value("{} x").error().to_string());
}

// Arrays and objects of several entries each, nested `levels` deep.
std::string mixed(std::size_t levels) {
    std::string head, tail;
    // One round gives `[1,"x",{"a":-2.5,"b":[]},{"c":null}]`. Each level opens an array and an
    // object, so the nesting is twice `levels`.
    for (std::size_t i = 0; i < levels; ++i) {
        head += R"([1,"x",{"a":)";
        tail += R"(,"b":[]},{"c":null}])";
    }
    return head + "-2.5" + tail;
}

TEST(TextReader, DeepValuesCopyCompareAndDestroyWithoutRecursion) {
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    TextReader r(deep);
    // A null depth counter means no limit; parse_value would refuse this text at its 128th
    // bracket.
    auto v = r.build_value(nullptr, Origin::Buffered);
    ASSERT_TRUE(v);
    Value copy = *v;
    EXPECT_EQ(copy.items().size(), 1u);
    EXPECT_EQ(copy, *v);

    const std::string wide = mixed(50000);
    TextReader m(wide);
    auto w = m.build_value(nullptr, Origin::Buffered);
    ASSERT_TRUE(w);
    Value other = *w;
    EXPECT_EQ(other, *w);
    // The copy must be independent of its source: a change to its first entry alone makes the two
    // unequal.
    other.items()[0] = Value::of_unsigned(2);
    EXPECT_FALSE(other == *w);
    // A value moved out of its own entries leaves the rest to be freed.
    other = std::move(other.items()[2]);
    // Entry 2 is the object with the keys "a" and "b"; "a" still holds all the deeper levels.
    EXPECT_EQ(other.members().size(), 2u);

    const std::string shallow = mixed(3);
    TextReader s(shallow);
    auto x = s.build_value(nullptr, Origin::Buffered);
    ASSERT_TRUE(x);
    EXPECT_EQ(to_compact(*x), shallow);
}

TEST(TextReader, StringsDecodeEscapesAndPairs) {
    auto v = parse_value(R"("a\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00")");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->as_string(), "a\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(TextReader, RawTextMustBeShortestFormUtf8) {
    // The overlong three- and four-byte forms differ from the shortest only in the second byte
    // (E0 80-9F, F0 80-8F); surrogates and code points past U+10FFFF are refused alike.
    for (std::string_view bytes :
         {"\xE0\x80\xAF", "\xE0\x9F\xBF", "\xF0\x80\x80\xAF", "\xF0\x8F\xBF\xBF", "\xC1\xBF",
          "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
        auto v = parse_value("\"" + std::string(bytes) + "\"");
        ASSERT_FALSE(v) << bytes;
        // Only the start is compared, since the column depends on how many bytes the case has.
        EXPECT_TRUE(v.error().to_string().starts_with("invalid unicode code point"))
            << v.error().to_string();
    }
    // The edges that must pass: U+0800 and U+10000 are the smallest code points of the three- and
    // four-byte forms, and U+10FFFF is the largest of all.
    for (std::string_view bytes : {"\xE0\xA0\x80", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF"}) {
        EXPECT_TRUE(parse_value("\"" + std::string(bytes) + "\"")) << bytes;
    }
}

}  // namespace
}  // namespace json
