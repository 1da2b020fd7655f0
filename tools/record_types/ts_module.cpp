/*
 * Collects named declarations in a list and joins them into two texts, the module and its table of
 * shapes. A name enters through claim, define and define_shape then fill its entry, and render and
 * shapes read the list. The free functions spell the pieces of text that go into the entries.
 */
#include "record_types/ts_module.hpp"

#include <cstdio>
#include <cstdlib>

namespace record_types {

bool TsModule::claim(std::string_view name, const void* key) {
    for (const auto& d : declarations_) {
        if (d.name != name) continue;
        if (d.key == key) return false;
        std::fprintf(stderr, "record_types: two types are both named %.*s\n",
                     static_cast<int>(name.size()), name.data());
        std::exit(2);
    }
    // Stored with text and shape still empty, so a type that reaches itself while its fields are
    // walked gets false above and the recursion ends.
    declarations_.push_back({std::string(name), key, {}, {}});
    return true;
}

void TsModule::define(std::string_view name, std::string text) {
    for (auto& d : declarations_)
        if (d.name == name) d.text = std::move(text);
}

void TsModule::define_shape(std::string_view name, std::string shape) {
    for (auto& d : declarations_)
        if (d.name == name) d.shape = std::move(shape);
}

std::string TsModule::render(std::string_view header) const {
    std::string out(header);
    for (const auto& d : declarations_) {
        out += '\n';
        out += d.text;
    }
    return out;
}

std::string TsModule::shapes() const {
    std::string out;
    for (const auto& d : declarations_) out += "  " + shape_key(d.name) + ": " + d.shape + ",\n";
    return out;
}

std::string ts_name(std::string_view record_name) {
    std::string out;
    for (char c : record_name)
        if (c != ':') out += c;
    return out;
}

std::string array_of(std::string_view text) {
    // A union or intersection at the top level binds looser than [].
    int depth = 0;
    for (char c : text) {
        if (c == '(' || c == '{' || c == '[' || c == '<') ++depth;
        if (c == ')' || c == '}' || c == ']' || c == '>') --depth;
        // `string | null` becomes `(string | null)[]`; in `Record<string, number | null>` the bar
        // sits at depth 1, so no parentheses are added.
        if (depth == 0 && (c == '|' || c == '&')) return "(" + std::string(text) + ")[]";
    }
    return std::string(text) + "[]";
}

std::string ts_literal(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string shape_key(std::string_view key) {
    // `7z` has only allowed characters, yet its leading digit gets it quoted.
    bool identifier = !key.empty() && !(key[0] >= '0' && key[0] <= '9');
    for (char c : key)
        if (!(c == '_' || c == '$' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              (c >= '0' && c <= '9')))
            identifier = false;
    return identifier ? std::string(key) : ts_literal(key);
}

std::string or_null(std::string_view shape) {
    // The prefix must match the spelling built below, or an optional of an optional would be
    // wrapped twice.
    if (shape.starts_with("{ or_null: ") || shape == "\"null\"") return std::string(shape);
    return "{ or_null: " + std::string(shape) + " }";
}

}  // namespace record_types
