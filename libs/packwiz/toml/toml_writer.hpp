#pragma once
// A small TOML writer for the pack files the launcher writes. It keeps the keys of a table in
// the order given and writes:
//   - a table's plain entries (strings, integers, booleans, arrays that are not all tables) as
//     `key = value` lines first, in the given order, then its tables and arrays of tables, in the
//     given order (TOML needs a table's plain keys before its sub-tables);
//   - a table under a `[dotted.header]`; a table that holds only sub-tables gets no header line
//     of its own, an empty one does;
//   - a non-empty array of only tables as `[[dotted.header]]` blocks; any other array inline on
//     one line (an empty one as `[]`);
//   - strings as basic strings with TOML escapes; keys bare when made of ASCII letters, digits,
//     '_' and '-', else quoted;
//   - one blank line before each header but the first line of the text.
// It refuses a document holding text that is not UTF-8, or an inline array holding a table.

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace packwiz {

struct TomlEntry;

struct TomlValue {
    enum class Kind { String, Integer, Boolean, Array, Table };

    Kind kind = Kind::Table;
    std::string text;
    std::int64_t integer = 0;
    bool boolean = false;
    std::vector<TomlValue> items;    // Array
    std::vector<TomlEntry> entries;  // Table, in the order given

    static TomlValue string(std::string s);
    static TomlValue of_integer(std::int64_t v);
    static TomlValue of_bool(bool b);
    // Two overloads, not a `= {}` default: the default would name a vector of this class while
    // the class is still incomplete, which clang refuses.
    static TomlValue array();
    static TomlValue array(std::vector<TomlValue> items);
    static TomlValue table();
    static TomlValue strings(const std::vector<std::string>& list);  // an array of strings

    // A table's entry at its end; answers the table, for chaining.
    TomlValue& add(std::string key, TomlValue value);
};

struct TomlEntry {
    std::string key;
    TomlValue value;
};

// The text of a document (a table); the error says what the writer refused.
std::expected<std::string, std::string> write_toml(const TomlValue& document);

}  // namespace packwiz
