/*
 * Checks how launch arguments are read from JSON, which shapes an element may take and how a bad
 * one is reported. The table compares one string per input, either the record written back or the
 * error text. That string can't prove which alternative the reader chose, so a second test looks
 * into the variants themselves. The last one probes the nesting limit from both sides.
 */
#include "mossbell/moj_records/arguments.hpp"

#include <gtest/gtest.h>

#include "mossbell/testing/read_as.hpp"

namespace mossbell {
namespace {

using testing::Case;
using testing::read_as;

// The bare message, without path or position. The body reader check at the end of the first test
// appends only a position to it; the table rows spell the text out with the path in front.
constexpr const char* kNoMatch = "data did not match any variant of untagged enum VersionArgument";

TEST(ArgumentsJson, ReadsPlainAndConditionalElements) {
    // Both the record and a conditional element may also be lists in field order: [["a"]] fills
    // `game`, and ["-Xmx",null] is a value with null rules. A failed element is reported at its
    // end, not at the culprit: in {"game":[{"value":["a",1]}]} the 1 stands in column 24, but the
    // error names column 26, the element's closing brace.
    const Case cases[] = {
        {R"({})", R"({})"},
        {R"([])", R"({})"},
        {R"([["a"]])", R"({"game":["a"]})"},
        {R"({"jvm":["-Djava.library.path=${natives_directory}"],"other":1})",
         R"({"jvm":["-Djava.library.path=${natives_directory}"]})"},
        {R"({"game":[{"value":"--quickPlayMultiplayer"}]})",
         R"({"game":[{"value":"--quickPlayMultiplayer","rules":null}]})"},
        {R"({"game":[{"value":[],"rules":[]}]})", R"({"game":[{"value":[],"rules":[]}]})"},
        {R"({"game":[{"value":["--demo"],"extra":true}]})",
         R"({"game":[{"value":["--demo"],"rules":null}]})"},
        {R"({"game":[["-Xmx",null]]})", R"({"game":[{"value":"-Xmx","rules":null}]})"},
        {R"({"jvm":[{"rules":[{"action":"allow","os":{"name":"osx"}}],"value":["-XstartOnFirstThread"]}]})",
         R"({"jvm":[{"value":["-XstartOnFirstThread"],"rules":[{"action":"allow","os":{"name":"osx","arch":null,"version":null},"features":{}}]}]})"},
        {R"({"game":null})", "game: invalid type: null, expected a sequence at line 1 column 12"},
        {R"({"game":[],"game":[]})", "duplicate field `game` at line 1 column 17"},
        {R"([[],[],[]])", "trailing characters at line 1 column 8"},
        {R"("x")",
         "invalid type: string \"x\", expected struct VersionArguments at line 1 column 3"},
        // every failed shape of an element reads as the one message, after the element
        {R"({"game":["a",5]})",
         "game[1]: data did not match any variant of untagged enum VersionArgument at line 1 "
         "column 14"},
        {R"({"game":[{"rules":[]}]})",
         "game[0]: data did not match any variant of untagged enum VersionArgument at line 1 "
         "column 21"},
        {R"({"game":[["-Xmx","-Xms"]]})",
         "game[0]: data did not match any variant of untagged enum VersionArgument at line 1 "
         "column 24"},
        {R"({"game":[{"value":["a",1]}]})",
         "game[0]: data did not match any variant of untagged enum VersionArgument at line 1 "
         "column 26"},
        {R"({"game":[[]]})",
         "game[0]: data did not match any variant of untagged enum VersionArgument at line 1 "
         "column 11"},
        {R"({"game":[["a",null,null]]})",
         "game[0]: data did not match any variant of untagged enum VersionArgument at line 1 "
         "column 24"},
        {R"({"game":[{"value":"a","rules":[{"action":"Allow"}]}]})",
         "game[0]: data did not match any variant of untagged enum VersionArgument at line 1 "
         "column 51"},
        {R"({"game":[{"value":"a","rules":[{"action":"allow","os":{"version":"("}}]}]})",
         "game[0]: data did not match any variant of untagged enum VersionArgument at line 1 "
         "column 72"},
        // a syntax error inside an element is reported as itself
        {R"({"game":[{"value":tru}]})", "game[0]: expected ident at line 1 column 22"},
    };
    // The input is streamed as the failure message because the rows have no names of their own.
    for (const auto& c : cases) EXPECT_EQ(read_as<VersionArguments>(c.input), c.want) << c.input;
    // Without paths the body reader gives the position alone.
    EXPECT_EQ(read_as<VersionArguments>(R"({"jvm":[5]})", json::ReaderKind::Body),
              std::string(kNoMatch) + " at line 1 column 9");
}

TEST(ArgumentsJson, KeepsTheShapeOfEachValue) {
    // One element of each shape: a bare string, a conditional with a list as its value, and a
    // conditional with a single string.
    auto args = json::read_text<VersionArguments>(
        R"({"game":["--a",{"value":["--b"]},{"value":"--c","rules":[]}]})");
    // The assertions that end the test come before the dereference and the indexing, which would
    // be undefined on an error or a shorter list.
    ASSERT_TRUE(args);
    ASSERT_EQ(args->game.size(), 3u);
    EXPECT_EQ(std::get<std::string>(args->game[0].value), "--a");
    const auto& list = std::get<VersionConditionalArgument>(args->game[1].value);
    EXPECT_EQ(std::get<std::vector<std::string>>(list.value.value),
              std::vector<std::string>{"--b"});
    // Rules left out stay absent, while the [] of the next element becomes a present, empty list.
    // The two must not merge: rules_allow lets an absent list apply everywhere and an empty one
    // nowhere.
    EXPECT_FALSE(list.rules);
    const auto& one = std::get<VersionConditionalArgument>(args->game[2].value);
    EXPECT_EQ(std::get<std::string>(one.value.value), "--c");
    ASSERT_TRUE(one.rules);
    EXPECT_TRUE(one.rules->empty());
}

// Counting the enclosing record, an element may hold levels up to the 127th; the 128th fails.
TEST(ArgumentsJson, ElementsCountAgainstTheNestingLimit) {
    // Builds `element_levels` lists inside each other as the single element of `game`. The text in
    // front of them is 9 characters long, which the expected columns build on.
    auto nested = [](int element_levels) {
        return R"({"game":[)" + std::string(element_levels, '[') +
               std::string(element_levels, ']') + "]}";
    };
    // the record and the list are levels 1 and 2
    EXPECT_EQ(read_as<VersionArguments>(nested(125)),
              "game[0]: data did not match any variant of untagged enum VersionArgument at line 1 "
              "column 259");
    // Level 2 + 126 = 128 is one too many, and reading stops at that bracket, column 9 + 126 =
    // 135. With 125 levels the whole element is read first, so its mismatch is reported after 9 +
    // 250 = 259 characters.
    EXPECT_EQ(read_as<VersionArguments>(nested(126)),
              "game[0]: recursion limit exceeded at line 1 column 135");
}

}  // namespace
}  // namespace mossbell
