#pragma once
// A source of the record codec (json/codec.hpp) over a parsed TOML tree, so that TOML records
// are declared in the same field tables and read by the same engine as JSON ones. What TOML
// gives the engine:
//   - a table's keys in document order (by their place in the text, not toml++'s sorted order);
//   - integers, floats, booleans and strings as they are; a date, time or date-time is a map
//     without keys, and shows as "map" in messages;
//   - positions of the values in every error;
//   - the array form of a record ignores elements beyond the record's fields; only a value
//     read as an untagged alternative (alternative()) refuses them, as held values do.
// TOML has no null: a TOML record declares its fields that may be left out Defaulted (an
// std::optional member then stays empty), so a short array form leaves them at their defaults.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/codec.hpp"

namespace packwiz {

class TomlSource {
public:
    static constexpr bool kText = false;

    // `root` is a toml++ node (the parsed document's table) that outlives the source.
    explicit TomlSource(const void* root, bool untagged = false)
        : cur_(root), untagged_(untagged) {}

    json::Peek peek() const;
    json::JsonReadError invalid_type(std::string_view expected) const;

    json::ReadResult<void> null() { return {}; }
    json::ReadResult<bool> boolean() const;
    json::ReadResult<json::Number> number() const;
    json::ReadResult<std::string> string() const;

    json::ReadResult<void> begin_seq();
    json::ReadResult<bool> next_element();
    json::ReadResult<void> end_seq();
    json::ReadResult<void> begin_map();
    json::ReadResult<bool> next_key(std::string& key);
    json::ReadResult<void> enter_value() { return {}; }
    json::ReadResult<void> end_map();
    json::ReadResult<void> skip() { return {}; }
    // The current value held whole as a JSON value (tables in document order, date-times as
    // empty objects), for codecs that look at a value before they read it.
    json::ReadResult<json::Value> buffer(bool counted, json::Keep* keep = nullptr);
    json::ReadResult<void> drop() { return {}; }

    // After a failure the engine found at the end of a container: errors name the container.
    void settle();
    // At the current value (or, once a container is exhausted, at the container).
    json::JsonReadError here(std::string message) const;
    json::JsonReadError fix(json::JsonReadError e) const { return e; }
    void push_key(std::string_view) {}
    void push_index(std::size_t) {}
    void pop() {}
    void record(json::JsonReadError&) const {}

    // A source over the current value alone that reads it as an untagged alternative is tried:
    // an array form with elements beyond the record's fields fails.
    TomlSource alternative() const { return TomlSource(cur_, true); }

private:
    struct Entry {
        std::string_view key;
        const void* node;
    };
    struct Frame {
        const void* container;
        std::vector<Entry> entries;  // a table's, in document order
        std::size_t size = 0;        // an array's length, or entries.size()
        std::size_t next = 0;
    };

    const void* cur_;
    bool untagged_;
    std::vector<Frame> frames_;
};

// The current value read as T the way an untagged alternative is tried; none when it does not
// read (why is not kept: the untagged enum's one message replaces it).
template <class T, class C = json::Codec<T>>
std::optional<T> read_alternative(const TomlSource& src) {
    TomlSource inner = src.alternative();
    T out{};
    if (!C::read(inner, out)) return std::nullopt;
    return out;
}

}  // namespace packwiz
