#pragma once
// The writer: the exact inverse of the tree reader for canonical strings.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "nbt/tree.hpp"

namespace nbt {

// The bytes of a named root Compound. Fails (texts beginning "invalid nbt: ") on a List whose
// items are not all of its element kind, a string or name whose encoding passes 65,535 bytes, and
// nesting deeper than kMaxDepth.
std::expected<std::string, std::string> write_tree(std::string_view root_name,
                                                   const Compound& root);

// The encoder under write_tree, for a writer that emits a long List element by element instead
// of building it: the bytes and failures are those write_tree gives for the same tree. A
// `depth` is the nesting level of the compound or List holding what is written, the root
// compound being level 1.
class Encoder {
public:
    using Result = std::expected<void, std::string>;

    std::string out;

    // The root's tag and name; its entries follow, then `end`.
    Result begin_root(std::string_view name);
    // One entry: its tag, name and payload.
    Result entry(std::string_view name, const Value& value, int depth);
    // An entry's tag and name, its payload to follow.
    Result entry_head(Kind kind, std::string_view name);
    Result payload(const Value& value, int depth);
    // The payload of a Compound that is itself at level `depth`.
    Result compound(const Compound& compound, int depth);
    // The element kind and count of a List at level `depth`; its `count` payloads follow.
    Result list_head(Kind element, std::size_t count, int depth);
    // The End tag closing a compound.
    void end() { out.push_back(static_cast<char>(Kind::End)); }

    template <class U>
    void big_endian(U bits) {
        for (int shift = static_cast<int>(sizeof(U) * 8) - 8; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>((bits >> shift) & 0xFF));
    }

private:
    Result string(std::string_view text, std::string_view what);
    Result list(const List& list, int depth);
    template <class T>
    void numbers(const std::vector<T>& items);
    template <class T>
    Result array(const std::vector<T>& items);
    template <class T>
    Result packed(const List& list, const std::vector<T>& items, Kind kind);
};

}  // namespace nbt
