/*
 * Checks how TOML text is read into plain structs, and the exact error text when it does not fit.
 * The structs describe their fields through json::Record, and read_toml walks the parsed document
 * against that description. Most tests are tables of a text and its expected message, passed
 * through message_of. The rest look at single results: the positions in displayed errors, the
 * untagged-alternative reading and the parser's own syntax errors.
 */
#include "packwiz/toml/toml_read.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Small records of the test's own, declared as the pack files are.
namespace sample {

struct Item {
    std::string id;
    std::optional<std::string> name;
    bool flag = false;
    // Lets a test compare a whole record at once, so a field that was wrongly left at its default
    // is noticed too.
    friend bool operator==(const Item&, const Item&) = default;
};

struct Doc {
    std::string first;
    std::string second;
    std::int64_t count = 0;
    std::optional<Item> item;
    std::vector<Item> items;
    friend bool operator==(const Doc&, const Doc&) = default;
};

// One value of each field kind, for the descriptions of what was found.
struct Kinds {
    std::string text;
    bool flag = false;
    std::int64_t number = 0;
    std::vector<std::string> list;
    std::optional<Item> item;
};

}  // namespace sample

// The order of `fields` is part of what is tested: the array form fills them by position, so ["x",
// "X", true] sets id, name and flag. `name` and the number of fields also appear in messages, as
// in "expected struct Item with 3 elements".
template <>
struct json::Record<sample::Item> {
    using T = sample::Item;
    static constexpr std::string_view name = "Item";
    static constexpr auto fields = std::tuple{field("id", &T::id, Presence::Required),
                                              field("name", &T::name), field("flag", &T::flag)};
};

// `first` stands before `second`, so when both are missing the message names `first`. The fields
// without Presence::Required keep their member defaults when the text omits them.
template <>
struct json::Record<sample::Doc> {
    using T = sample::Doc;
    static constexpr std::string_view name = "Doc";
    static constexpr auto fields =
        std::tuple{field("first", &T::first, Presence::Required),
                   field("second", &T::second, Presence::Required), field("count", &T::count),
                   field("item", &T::item), field("items", &T::items)};
};

// No field is required here, so a text with a single key can test one kind of value without a
// missing-field error getting in the way.
template <>
struct json::Record<sample::Kinds> {
    using T = sample::Kinds;
    static constexpr std::string_view name = "Kinds";
    static constexpr auto fields =
        std::tuple{field("text", &T::text), field("flag", &T::flag), field("number", &T::number),
                   field("list", &T::list), field("item", &T::item)};
};

namespace packwiz {
namespace {

// Success gives "read", which equals none of the expected messages, so a case that should fail but
// is accepted shows up as an ordinary mismatch.
template <class T>
std::string message_of(std::string_view text) {
    auto r = read_toml<T>(text);
    return r ? "read" : r.error().message;
}

TEST(TomlRead, ReadsEveryFormOfATable) {
    sample::Doc want{"a",
                     "b",
                     -3,
                     sample::Item{"x", "X", true},
                     {sample::Item{"p", {}, false}, sample::Item{"q", {}, true}}};
    // The same document three ways: with table headers, with dotted keys and inline tables, and
    // with arrays standing in for records. The last also holds unknown keys, a bare date among
    // them, which have to be skipped without an error.
    const char* forms[] = {
        "first = \"a\"\nsecond = \"b\"\ncount = -3\n[item]\nid = \"x\"\nname = \"X\"\nflag = true\n"
        "[[items]]\nid = \"p\"\n[[items]]\nid = \"q\"\nflag = true\n",
        "first = 'a'\nsecond = \"\"\"b\"\"\"\ncount = -3\nitem.id = \"x\"\nitem.name = "
        "\"X\"\nitem.flag = true\n"
        "items = [{id = \"p\"}, {id = \"q\", flag = true}]\n",
        "first = \"a\"\nsecond = \"b\"\ncount = -3\nitem = {id = \"x\", name = \"X\", flag = true, "
        "extra = [1]}\n"
        "items = [[\"p\"], [\"q\", \"Q\", true, \"beyond\", 5]]\nunknown = "
        "1979-05-27\n[unknown2]\nz = 1\n",
    };
    for (const char* text : forms) {
        auto got = read_toml<sample::Doc>(text);
        ASSERT_TRUE(got) << text << "\n" << got.error().display();
        sample::Doc w = want;
        // In the array form `flag` is third, so the second item cannot set it without giving a
        // name as well. Only that text contains "Q", and only there does the expected value
        // change.
        if (std::string_view(text).find("\"Q\"") != std::string_view::npos) w.items[1].name = "Q";
        EXPECT_EQ(*got, w) << text;
    }
}

// A table's keys are met in the order of the text, whatever order toml++ keeps them in; the
// missing ones are named in declaration order once the table is exhausted.
TEST(TomlRead, FailuresFollowTheText) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Where two values are wrong, the one written first is reported: `second = 1` before `first =
    // 2` names integer 1, although `first` is declared earlier. [[items]] and [item] are tried
    // both ways round for the same reason. Unknown keys such as `zz` are passed over and `First`
    // does not match `first`, so both end as a missing field. A datetime is entered as a map
    // without an `id`. Numbers are not converted: 1.5 is not cut to 1, nor "5" parsed.
    const Case cases[] = {
        {"second = 1\nfirst = 2\n", "invalid type: integer `1`, expected a string"},
        {"first = \"a\"\nsecond = \"b\"\n[[items]]\nid = 1\n[item]\nid = 2\n",
         "invalid type: integer `1`, expected a string"},
        {"first = \"a\"\nsecond = \"b\"\n[item]\nflag = \"yes\"\n[[items]]\nid = 1\n",
         "invalid type: string \"yes\", expected a boolean"},
        {"zz = 1\n", "missing field `first`"},
        {"second = \"b\"\n", "missing field `first`"},
        {"First = \"a\"\nsecond = \"b\"\n", "missing field `first`"},
        {"first = \"a\"\nsecond = \"b\"\n[item]\nname = \"n\"\n", "missing field `id`"},
        {"first = \"a\"\nsecond = \"b\"\nitem = []\n",
         "invalid length 0, expected struct Item with 3 elements"},
        {"first = \"a\"\nsecond = \"b\"\nitem = \"x\"\n",
         "invalid type: string \"x\", expected struct Item"},
        {"first = \"a\"\nsecond = \"b\"\nitem = 1979-05-27T07:32:00Z\n", "missing field `id`"},
        {"first = \"a\"\nsecond = \"b\"\nitems = {id = \"x\"}\n",
         "invalid type: map, expected a sequence"},
        {"first = \"a\"\nsecond = \"b\"\ncount = 1.5\n",
         "invalid type: floating point `1.5`, expected i64"},
        {"first = \"a\"\nsecond = \"b\"\ncount = \"5\"\n",
         "invalid type: string \"5\", expected i64"},
    };
    for (const auto& c : cases) EXPECT_EQ(message_of<sample::Doc>(c.text), c.message) << c.text;
}

TEST(TomlRead, DescribesWhatItFound) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Messages show the value and not its spelling: 0xff becomes 255 and 1e3 becomes 1000.0, the
    // ".0" marking it as a float. All four date and time forms are described as a map. In `["a",
    // 1]` the sequence itself is accepted, so the complaint is about its element and expects a
    // string.
    const Case cases[] = {
        {"text = 5", "invalid type: integer `5`, expected a string"},
        {"text = -5", "invalid type: integer `-5`, expected a string"},
        {"text = 0xff", "invalid type: integer `255`, expected a string"},
        {"text = 2.0", "invalid type: floating point `2.0`, expected a string"},
        {"text = 1e3", "invalid type: floating point `1000.0`, expected a string"},
        {"text = inf", "invalid type: floating point `inf`, expected a string"},
        {"text = true", "invalid type: boolean `true`, expected a string"},
        {"text = []", "invalid type: sequence, expected a string"},
        {"text = {}", "invalid type: map, expected a string"},
        {"[text]", "invalid type: map, expected a string"},
        {"text = 1979-05-27T07:32:00-08:00", "invalid type: map, expected a string"},
        {"text = 1979-05-27T07:32:00", "invalid type: map, expected a string"},
        {"text = 1979-05-27", "invalid type: map, expected a string"},
        {"text = 07:32:00", "invalid type: map, expected a string"},
        {"flag = \"true\"", "invalid type: string \"true\", expected a boolean"},
        {"flag = 1", "invalid type: integer `1`, expected a boolean"},
        {"list = \"a\"", "invalid type: string \"a\", expected a sequence"},
        {"list = [\"a\", 1]", "invalid type: integer `1`, expected a string"},
        {"item = 5", "invalid type: integer `5`, expected struct Item"},
        {"item = true", "invalid type: boolean `true`, expected struct Item"},
    };
    for (const auto& c : cases) EXPECT_EQ(message_of<sample::Kinds>(c.text), c.message) << c.text;
}

// The array form ignores what lies beyond the record's fields; tried as an untagged
// alternative, the same value refuses it.
TEST(TomlRead, ArrayFormsAndAlternatives) {
    // Five elements for three fields: the first three fill id, name and flag, and the remaining
    // string and table are ignored.
    auto long_form = read_toml<sample::Kinds>("item = [\"x\", \"X\", true, \"beyond\", {a = 1}]");
    ASSERT_TRUE(long_form);
    EXPECT_EQ(long_form->item, (sample::Item{"x", "X", true}));

    auto doc = parse_toml_document("v = [\"x\", \"X\", true, 4]\nw = [\"x\", \"X\", true]");
    ASSERT_TRUE(doc);
    // The source gets a bare pointer into the tree that `doc` owns, so `doc` has to stay alive
    // while `root` is in use.
    TomlSource root(doc->root.get());
    ASSERT_TRUE(root.begin_map());
    std::string key;
    // value_or(false) folds a read error into "no more keys", so either one stops the test here.
    ASSERT_TRUE(root.next_key(key).value_or(false));
    EXPECT_EQ(key, "v");
    // Four elements against three fields is refused. The next call still moves on to `w`, so a
    // refused alternative must not spoil the walk through the table.
    EXPECT_FALSE(read_alternative<sample::Item>(root));
    ASSERT_TRUE(root.next_key(key).value_or(false));
    EXPECT_EQ(read_alternative<sample::Item>(root), (sample::Item{"x", "X", true}));
}

TEST(TomlRead, DisplayShowsThePositionAndTheLine) {
    // The 7 follows "second =" (8 characters) and three spaces, hence column 12. The \r of the
    // line ending must not appear in the quoted line.
    auto bad_type = read_toml<sample::Doc>("first = \"a\"\r\nsecond =   7\r\n");
    ASSERT_FALSE(bad_type);
    EXPECT_EQ(bad_type.error().line, 2u);
    EXPECT_EQ(bad_type.error().column, 12u);
    EXPECT_EQ(bad_type.error().display(),
              "TOML parse error at line 2, column 12\n"
              "  |\n"
              "2 | second =   7\n"
              "  |            ^\n"
              "invalid type: integer `7`, expected a string");

    // The caret counts characters, not bytes.
    auto wide = read_toml<sample::Kinds>("item = {name = \"é\", id = 1}");
    ASSERT_FALSE(wide);
    // The é takes two bytes in UTF-8, so the 1 is the 27th byte of the line but its 26th
    // character.
    EXPECT_EQ(wide.error().display(),
              "TOML parse error at line 1, column 26\n"
              "  |\n"
              "1 | item = {name = \"é\", id = 1}\n"
              "  |                          ^\n"
              "invalid type: integer `1`, expected a string");

    std::string many(9, '\n');
    auto late = read_toml<sample::Kinds>(many + "text = false");
    ASSERT_FALSE(late);
    EXPECT_EQ(late.error().display(),
              "TOML parse error at line 10, column 8\n"
              "   |\n"
              "10 | text = false\n"
              "   |        ^\n"
              "invalid type: boolean `false`, expected a string");

    // An error without a position displays as its message alone, with no header or quoted line.
    EXPECT_EQ(TomlError::bare("out of memory").display(), "out of memory");
}

TEST(TomlRead, SyntaxErrorsComeFromTheParser) {
    // Kinds requires nothing and unknown keys are skipped, so any failure here comes from parsing
    // and not from matching fields. The last text holds a byte that cannot occur in UTF-8.
    const char* texts[] = {
        "name = \"a\"\nname = \"b\"\n",  // a key given twice
        "[index]\nfile = 1\n[index]\n",  // a table given twice
        "name = \"unterminated\n",      "name = \"a\" junk\n", "= 1\n", "name = \"\xff\"\n",
    };
    for (const char* text : texts) {
        auto r = read_toml<sample::Kinds>(text);
        ASSERT_FALSE(r) << text;
        // The wording belongs to the parser, so only the shape is checked: a real line number, a
        // message that is not empty, and a display that begins with the position and ends with the
        // message.
        EXPECT_GT(r.error().line, 0u) << text;
        EXPECT_FALSE(r.error().message.empty());
        EXPECT_TRUE(r.error().display().starts_with("TOML parse error at line " +
                                                    std::to_string(r.error().line) + ", column "))
            << r.error().display();
        EXPECT_TRUE(r.error().display().ends_with("\n" + r.error().message)) << r.error().display();
    }
    auto twice = read_toml<sample::Kinds>("text = \"a\"\ntext = \"b\"\n");
    ASSERT_FALSE(twice);
    // A repeated key is reported where it occurs the second time, not where it was first set.
    EXPECT_EQ(twice.error().line, 2u);
    EXPECT_EQ(twice.error().line_text, "text = \"b\"");
}

TEST(TomlRead, AnEmptyTextIsAnEmptyTable) {
    auto r = read_toml<sample::Kinds>("");
    // An empty text is valid TOML, so what decides is the record: Kinds has no required field and
    // reads as its defaults, while Doc fails on its first required one.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "");
    EXPECT_EQ(message_of<sample::Doc>("# only a comment\n"), "missing field `first`");
}

}  // namespace
}  // namespace packwiz
