/*
 * Turns a TomlValue tree into TOML text by appending to one output string, and holds the factories
 * that build such a tree. write_toml() writes the root's plain lines, then sub_tables() and
 * table_at() call each other down the nested tables, carrying the dotted header path along. A
 * refusal is passed up through the calls at once and the half-written string is dropped, so a
 * caller gets either the whole text or an error.
 */
#include "packwiz/toml/toml_writer.hpp"

#include <fmt/format.h>

#include "utf8/utf8_text.hpp"

namespace packwiz {

TomlValue TomlValue::string(std::string s) {
    TomlValue v;
    v.kind = Kind::String;
    v.text = std::move(s);
    return v;
}

TomlValue TomlValue::of_integer(std::int64_t i) {
    TomlValue v;
    v.kind = Kind::Integer;
    v.integer = i;
    return v;
}

TomlValue TomlValue::of_bool(bool b) {
    TomlValue v;
    v.kind = Kind::Boolean;
    v.boolean = b;
    return v;
}

TomlValue TomlValue::array() { return array(std::vector<TomlValue>{}); }

TomlValue TomlValue::array(std::vector<TomlValue> items) {
    TomlValue v;
    v.kind = Kind::Array;
    v.items = std::move(items);
    return v;
}

TomlValue TomlValue::table() { return TomlValue{}; }

TomlValue TomlValue::strings(const std::vector<std::string>& list) {
    std::vector<TomlValue> items;
    items.reserve(list.size());
    for (const auto& s : list) items.push_back(string(s));
    return array(std::move(items));
}

// Equal keys are not looked for: adding one twice gives two entries and both are written, so
// callers must keep keys unique within a table.
TomlValue& TomlValue::add(std::string key, TomlValue value) {
    entries.push_back(TomlEntry{std::move(key), std::move(value)});
    return *this;
}

namespace {

using Result = std::expected<void, std::string>;

Result quoted(std::string& out, std::string_view s) {
    if (!utf8::is_well_formed(s))
        return std::unexpected(std::string("a string that is not valid UTF-8"));
    out += '"';
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += fmt::format("\\u{:04X}", c);
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
    return {};
}

bool is_bare_key(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Builds header paths too, so a key such as a.b must come out quoted: as "a.b" it stays one key,
// while bare it would name b inside a table a.
Result key_text(std::string& out, std::string_view key) {
    if (is_bare_key(key)) {
        out += key;
        return {};
    }
    return quoted(out, key);
}

bool is_table_array(const TomlValue& v) {
    // An empty array does not count: it has no element to write a header for, so its key would
    // vanish from the text.
    if (v.kind != TomlValue::Kind::Array || v.items.empty()) return false;
    for (const auto& item : v.items)
        if (item.kind != TomlValue::Kind::Table) return false;
    return true;
}

// Written under a header of its own rather than as a `key = value` line.
bool has_header(const TomlValue& v) {
    return v.kind == TomlValue::Kind::Table || is_table_array(v);
}

Result inline_value(std::string& out, const TomlValue& v) {
    switch (v.kind) {
        case TomlValue::Kind::String:
            return quoted(out, v.text);
        case TomlValue::Kind::Integer:
            out += std::to_string(v.integer);
            return {};
        case TomlValue::Kind::Boolean:
            out += v.boolean ? "true" : "false";
            return {};
        case TomlValue::Kind::Array: {
            out += '[';
            for (std::size_t i = 0; i < v.items.size(); ++i) {
                if (i > 0) out += ", ";
                if (auto r = inline_value(out, v.items[i]); !r) return r;
            }
            out += ']';
            return {};
        }
        case TomlValue::Kind::Table:
            break;
    }
    // Reached for a table that shares its array with other kinds of values, or that sits in an
    // array within an array: the outer array is then not a table array and its whole content goes
    // inline.
    return std::unexpected(std::string("a table inside an inline array"));
}

Result plain_lines(std::string& out, const TomlValue& table) {
    for (const auto& e : table.entries) {
        // Left for sub_tables(): a plain line written after a sub-table's header would be read as
        // part of that sub-table.
        if (has_header(e.value)) continue;
        if (auto r = key_text(out, e.key); !r) return r;
        out += " = ";
        if (auto r = inline_value(out, e.value); !r) return r;
        out += '\n';
    }
    return {};
}

Result header(std::string& out, std::string_view path, bool array) {
    if (!out.empty()) out += '\n';
    out += array ? "[[" : "[";
    out += path;
    out += array ? "]]\n" : "]\n";
    return {};
}

Result sub_tables(std::string& out, const TomlValue& table, const std::string& path);

// A table at `path`: its header unless it holds only sub-tables, its plain lines, then the rest.
Result table_at(std::string& out, const TomlValue& table, const std::string& path) {
    bool plain = false, nested = false;
    // Sets one of the two flags per entry. A table of sub-tables alone ends with plain false and
    // nested true and gets no header; an empty one leaves both false and gets it, since no other
    // line would show that it exists.
    for (const auto& e : table.entries) (has_header(e.value) ? nested : plain) = true;
    if (plain || !nested) {
        if (auto r = header(out, path, false); !r) return r;
        if (auto r = plain_lines(out, table); !r) return r;
    }
    return sub_tables(out, table, path);
}

Result sub_tables(std::string& out, const TomlValue& table, const std::string& path) {
    for (const auto& e : table.entries) {
        if (!has_header(e.value)) continue;
        // The path is already TOML text, with keys quoted where needed, and is empty at the root.
        // Under t, the key "u v" gives t."u v".
        std::string sub = path;
        if (!sub.empty()) sub += '.';
        if (auto r = key_text(sub, e.key); !r) return r;
        if (e.value.kind == TomlValue::Kind::Table) {
            if (auto r = table_at(out, e.value, sub); !r) return r;
            continue;
        }
        for (const auto& element : e.value.items) {
            // An element gets its header even when empty, because the header is what adds it to
            // the array. Its sub-tables must follow before the next element: [a.b] belongs to the
            // latest [[a]].
            if (auto r = header(out, sub, true); !r) return r;
            if (auto r = plain_lines(out, element); !r) return r;
            if (auto r = sub_tables(out, element, sub); !r) return r;
        }
    }
    return {};
}

}  // namespace

std::expected<std::string, std::string> write_toml(const TomlValue& document) {
    if (document.kind != TomlValue::Kind::Table)
        return std::unexpected(std::string("the document is not a table"));
    std::string out;
    // The root has no header, so its plain lines must come first. A root with x = 1 and a table t
    // holding just a table u with y = 2 gives x = 1, a blank line, [t.u] and y = 2.
    if (auto r = plain_lines(out, document); !r) return std::unexpected(r.error());
    if (auto r = sub_tables(out, document, ""); !r) return std::unexpected(r.error());
    return out;
}

}  // namespace packwiz
