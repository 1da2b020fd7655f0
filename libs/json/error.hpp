#pragma once
// The one error every record reader returns: a message, where it was noticed, and the way
// from the document's root to the failing value (only for readers that track paths).

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace json {

struct PathSegment {
    enum class Kind { Index, Key, Variant, Unknown };
    Kind kind = Kind::Unknown;
    std::size_t index = 0;
    std::string name;

    static PathSegment key(std::string name) { return {Kind::Key, 0, std::move(name)}; }
    static PathSegment at(std::size_t i) { return {Kind::Index, i, {}}; }
    static PathSegment variant(std::string name) { return {Kind::Variant, 0, std::move(name)}; }
    static PathSegment unknown() { return {}; }
};

using JsonPath = std::vector<PathSegment>;

struct Position {
    std::uint64_t line = 1;
    std::uint64_t column = 0;
};

struct JsonReadError {
    std::string message;
    std::uint64_t line = 0;  // 0: no position
    std::uint64_t column = 0;
    JsonPath path;
    bool path_recorded = false;  // the innermost level that saw the error has recorded it

    static JsonReadError at(std::string message, Position p) {
        return {std::move(message), p.line, p.column, {}, false};
    }
    static JsonReadError bare(std::string message) { return {std::move(message), 0, 0, {}, false}; }

    bool has_position() const { return line != 0; }
    // "path: message at line L column C", each part only when present.
    std::string to_string() const;
};

// What a read answers when memory ran out: it fails like any other, never ends the process.
inline constexpr std::string_view kOutOfMemory = "out of memory";

template <class T>
using ReadResult = std::expected<T, JsonReadError>;

std::string render_path(const JsonPath& path);

}  // namespace json
