#include "packwiz/toml/toml_read.hpp"

#include <fmt/format.h>
#include <toml++/toml.h>

namespace packwiz {

namespace {

// Line `n` (1-based) of the text, without its line break.
std::string line_of(std::string_view text, std::uint64_t n) {
    std::size_t start = 0;
    for (std::uint64_t i = 1; i < n; ++i) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) return {};
        start = nl + 1;
    }
    std::string_view line = text.substr(start, text.find('\n', start) - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return std::string(line);
}

// The line up to `column` with every character but a tab shown as a space, so that a caret
// after it stands under the column.
std::string caret_padding(std::string_view line, std::uint64_t column) {
    std::string pad;
    std::uint64_t seen = 1;
    for (std::size_t i = 0; i < line.size() && seen < column; ++i) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if ((c & 0xC0) == 0x80) continue;  // continuation bytes belong to the character before
        pad += c == '\t' ? '\t' : ' ';
        ++seen;
    }
    for (; seen < column; ++seen) pad += ' ';
    return pad;
}

}  // namespace

std::string TomlError::display() const {
    if (line == 0) return message;
    std::string number = std::to_string(line);
    std::string gutter(number.size(), ' ');
    return fmt::format("TOML parse error at line {}, column {}\n{} |\n{} | {}\n{} | {}^\n{}", line,
                       column, gutter, number, line_text, gutter, caret_padding(line_text, column),
                       message);
}

std::expected<TomlDocument, TomlError> parse_toml_document(std::string_view text) {
    try {
        auto table = std::make_shared<toml::table>(toml::parse(text));
        return TomlDocument{std::move(table)};
    } catch (const toml::parse_error& e) {
        auto at = e.source().begin;
        return std::unexpected(
            TomlError{std::string(e.description()), at.line, at.column, line_of(text, at.line)});
    }
}

TomlError toml_error(std::string_view text, const json::JsonReadError& error) {
    if (!error.has_position()) return TomlError::bare(error.message);
    return TomlError{error.message, error.line, error.column, line_of(text, error.line)};
}

}  // namespace packwiz
