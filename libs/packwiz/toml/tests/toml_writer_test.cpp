/*
 * Builds TomlValue trees by hand and checks the text that write_toml makes of them, or its reason
 * for refusing. Layout is compared character by character, since order and blank lines are part of
 * the result. Escaping is checked by reading the text back through the parser.
 */
#include "packwiz/toml/toml_writer.hpp"

#include <gtest/gtest.h>

#include "packwiz/toml/toml_read.hpp"

namespace packwiz {
namespace {

TomlValue str(std::string s) { return TomlValue::string(std::move(s)); }

std::string refusal(const TomlValue& doc) {
    auto r = write_toml(doc);
    return r ? "written" : r.error();
}

TEST(TomlWriter, KeepsTheGivenOrderAndPutsPlainKeysBeforeTables) {
    TomlValue inner = TomlValue::table();
    inner.add("z", str("1")).add("a", TomlValue::of_integer(-2));
    TomlValue doc = TomlValue::table();
    // The order is kept except that plain keys move ahead of tables: written after the [t] header,
    // `a` would belong to `t`. Inside `t`, `z` stays before `a`, so nothing is sorted.
    doc.add("b", str("x"))
        .add("t", std::move(inner))
        .add("a", TomlValue::of_bool(true))  // after a table in the input, still a plain line
        .add("list", TomlValue::strings({"p", "q"}))
        .add("empty", TomlValue::array());
    EXPECT_EQ(write_toml(doc).value_or("refused"),
              "b = \"x\"\n"
              "a = true\n"
              "list = [\"p\", \"q\"]\n"
              "empty = []\n"
              "\n"
              "[t]\n"
              "z = \"1\"\n"
              "a = -2\n");
}

TEST(TomlWriter, HeadersOfNestedTablesAndArraysOfTables) {
    TomlValue modrinth = TomlValue::table();
    modrinth.add("mod-id", str("m"));
    TomlValue update = TomlValue::table();
    // `update` holds only tables and needs no header of its own, but the empty table does, or it
    // would vanish from the text.
    update.add("modrinth", std::move(modrinth)).add("empty", TomlValue::table());
    TomlValue first = TomlValue::table();
    first.add("id", str("a")).add("sub", TomlValue::table().add("k", str("v")));
    TomlValue doc = TomlValue::table();
    // [files.sub] belongs to the latest [[files]] element, so it has to be written before the
    // second element opens. The path key is quoted because its dots would otherwise split it into
    // nested tables.
    doc.add("update", std::move(update))
        .add("files", TomlValue::array({std::move(first), TomlValue::table()}))
        .add("/mods/a.pw.toml", TomlValue::table().add("flavors", TomlValue::strings({"x"})));
    EXPECT_EQ(write_toml(doc).value_or("refused"),
              "[update.modrinth]\n"
              "mod-id = \"m\"\n"
              "\n"
              "[update.empty]\n"
              "\n"
              "[[files]]\n"
              "id = \"a\"\n"
              "\n"
              "[files.sub]\n"
              "k = \"v\"\n"
              "\n"
              "[[files]]\n"
              "\n"
              "[\"/mods/a.pw.toml\"]\n"
              "flavors = [\"x\"]\n");
    EXPECT_EQ(write_toml(TomlValue::table()).value_or("refused"), "");
}

// Whatever the strings hold, toml++ reads the text back to them.
TEST(TomlWriter, EscapesStringsAndKeys) {
    const std::string texts[] = {"plain",
                                 "quote \" and \\ backslash",
                                 "lines\nand\ttabs\r\f\b",
                                 std::string("nul \0 and \x01 and \x7f", 17),
                                 "é ü 日本 🙂",
                                 "'single'",
                                 ""};
    for (const auto& text : texts) {
        TomlValue doc = TomlValue::table();
        // Each text serves as key and value at once, so both are tested, the empty string
        // included.
        doc.add(text, str(text));
        auto written = write_toml(doc);
        ASSERT_TRUE(written) << written.error();
        auto back = parse_toml_document(*written);
        ASSERT_TRUE(back) << *written << "\n" << back.error().display();
        TomlSource src(back->root.get());
        ASSERT_TRUE(src.begin_map());
        std::string key;
        ASSERT_TRUE(src.next_key(key).value_or(false)) << *written;
        EXPECT_EQ(key, text);
        EXPECT_EQ(src.string().value_or("?"), text);
    }
    TomlValue doc = TomlValue::table();
    doc.add("a\"b", str("\x01"));
    EXPECT_EQ(write_toml(doc).value_or("refused"), "\"a\\\"b\" = \"\\u0001\"\n");
}

TEST(TomlWriter, RefusesWhatIsNotTomlText) {
    // In turn: a byte that UTF-8 never uses, an overlong NUL, the surrogate U+D800, a three-byte
    // sequence cut short, and U+110000, just past the last code point.
    const std::string bad[] = {"\xff", "\xc0\x80", "\xed\xa0\x80", "\xe2\x82", "\xf4\x90\x80\x80"};
    for (const auto& b : bad) {
        TomlValue value = TomlValue::table();
        value.add("k", str(b));
        EXPECT_EQ(refusal(value), "a string that is not valid UTF-8");
        TomlValue key = TomlValue::table();
        key.add(b, str("v"));
        EXPECT_FALSE(write_toml(key));
    }
    TomlValue mixed = TomlValue::table();
    // An array that mixes a string and a table cannot become [[m]] sections, so it would have to
    // be inline, where tables are refused.
    mixed.add("m", TomlValue::array({str("a"), TomlValue::table()}));
    EXPECT_EQ(refusal(mixed), "a table inside an inline array");
    // The document itself has to be a table, as a lone string has no key to be written under.
    EXPECT_FALSE(write_toml(str("x")));
}

}  // namespace
}  // namespace packwiz
