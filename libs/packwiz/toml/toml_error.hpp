#pragma once
// The error of the TOML record readers: the reader's message and, when it knows one, the
// position of the offending value with that line of the text.

#include <cstdint>
#include <string>
#include <utility>

namespace packwiz {

struct TomlError {
    std::string message;       // "missing field `name`", "invalid type: ...", a syntax message
    std::uint64_t line = 0;    // 1-based; 0: no position
    std::uint64_t column = 0;  // 1-based, in characters
    std::string line_text;     // the text of `line`, without its line break

    static TomlError bare(std::string message) { return TomlError{std::move(message), 0, 0, {}}; }

    // "TOML parse error at line L, column C", the line with a caret under the column, then
    // the message; the message alone without a position. PackwizError::parse carries this.
    std::string display() const;

    friend bool operator==(const TomlError&, const TomlError&) = default;
};

}  // namespace packwiz
