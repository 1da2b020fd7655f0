/*
 * Encodes a Compound tree as NBT bytes, appending to the one string `out`. `write_tree` first
 * estimates the size to reserve room, then writes the root's head and lets `compound`, `list` and
 * `payload` call one another down the tree. Depth is passed as an argument and grows by one at
 * each nested List or Compound. A failure stops the walk and can leave a partly written element in
 * `out`, so the bytes are good only when each call has succeeded.
 */
#include "nbt/writer.hpp"

#include <fmt/format.h>

#include "nbt/cursor.hpp"
#include "nbt/mutf8.hpp"

namespace nbt {
namespace {

using Result = Encoder::Result;

// A level equal to kMaxDepth still passes. A Compound there can hold scalars, strings and arrays,
// but a List or Compound inside it is refused.
Result level(int depth) {
    if (depth > kMaxDepth)
        return std::unexpected(fmt::format("invalid nbt: nesting deeper than {}", kMaxDepth));
    return {};
}

// About the bytes a payload encodes to (text is counted as its UTF-8 length), so that the
// output is made once rather than regrown through its block arrays.
std::size_t payload_size(const Value& value);

std::size_t compound_size(const Compound& compound) {
    // The 1 is the closing End tag; the 3 per entry is one byte of tag and two of name length. One
    // Byte entry named "ab" gives 1 + 3 + 2 + 1 = 7.
    std::size_t size = 1;
    for (const auto& entry : compound.entries)
        size += 3 + entry.name.size() + payload_size(entry.value);
    return size;
}

std::size_t list_size(const List& list) {
    // The 5 is one byte of element kind and four of count, so a packed List of three Ints gives 5
    // + 3 * 4 = 17. Float and Double count correctly by sizeof because each holds only its bits.
    return 5 + std::visit(
                   [](const auto& items) -> std::size_t {
                       using Items = std::remove_cvref_t<decltype(items)>;
                       if constexpr (std::is_same_v<Items, std::vector<Value>>) {
                           std::size_t size = 0;
                           for (const auto& item : items) size += payload_size(item);
                           return size;
                       } else {
                           return items.size() * sizeof(typename Items::value_type);
                       }
                   },
                   list.items);
}

std::size_t payload_size(const Value& value) {
    return std::visit(
        [](const auto& v) -> std::size_t {
            using T = std::remove_cvref_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return 2 + v.size();
            } else if constexpr (std::is_same_v<T, Compound>) {
                return compound_size(v);
            } else if constexpr (std::is_same_v<T, List>) {
                return list_size(v);
            } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, Float> ||
                                 std::is_same_v<T, Double>) {
                return sizeof(T);
            } else {
                // What remains are the three array types: a four-byte count, then the numbers.
                return 4 + v.size() * sizeof(typename T::value_type);
            }
        },
        value.data);
}

}  // namespace

Result Encoder::string(std::string_view text, std::string_view what) {
    auto encoded = encode_mutf8(text);
    if (!encoded) return std::unexpected(fmt::format("invalid nbt: {}: {}", what, encoded.error()));
    // The length field has 16 bits, so this cast keeps the whole size only because longer
    // encodings are refused as an error above. It counts encoded bytes, not those of `text`.
    big_endian(static_cast<std::uint16_t>(encoded->size()));
    out += *encoded;
    return {};
}

// Block arrays hold millions of numbers: the room is made once and filled in place.
template <class T>
void Encoder::numbers(const std::vector<T>& items) {
    if constexpr (sizeof(T) == 1) {
        out.append(reinterpret_cast<const char*>(items.data()), items.size());
    } else {
        // Kept as an offset because `resize` may move the buffer; the pointer is taken afterwards
        // and stays good, as nothing in the loop changes the size. No count is written here:
        // `array` and `list_head` have done that.
        const std::size_t at = out.size();
        out.resize(at + items.size() * sizeof(T));
        char* next = out.data() + at;
        for (const T& item : items) {
            std::uint64_t bits = 0;
            if constexpr (std::is_integral_v<T>) {
                bits = static_cast<std::make_unsigned_t<T>>(item);
            } else {
                bits = item.bits;
            }
            // Highest byte first: a Short of 258 writes 258 >> 8 = 1, then 258 & 0xFF = 2.
            for (int shift = static_cast<int>(sizeof(T) * 8) - 8; shift >= 0; shift -= 8)
                *next++ = static_cast<char>((bits >> shift) & 0xFF);
        }
    }
}

template <class T>
Result Encoder::array(const std::vector<T>& items) {
    // The count is a 32-bit field, held to the range of a signed number.
    if (items.size() > static_cast<std::size_t>(INT32_MAX))
        return std::unexpected(std::string{"invalid nbt: array too long"});
    big_endian(static_cast<std::uint32_t>(items.size()));
    numbers(items);
    return {};
}

Result Encoder::begin_root(std::string_view name) {
    out.push_back(static_cast<char>(Kind::Compound));
    return string(name, "the root name");
}

// The tag is already in `out` if the name then fails, so the output cannot be continued after an
// error.
Result Encoder::entry_head(Kind kind, std::string_view name) {
    out.push_back(static_cast<char>(kind));
    return string(name, "a name");
}

Result Encoder::entry(std::string_view name, const Value& value, int depth) {
    if (auto ok = entry_head(value.kind(), name); !ok) return ok;
    return payload(value, depth);
}

Result Encoder::compound(const Compound& compound, int depth) {
    if (auto ok = level(depth); !ok) return ok;
    for (const auto& entry : compound.entries) {
        // `this->` is needed because the loop variable `entry` hides the method. Repeated names
        // are written as they stand, in order.
        if (auto ok = this->entry(entry.name, entry.value, depth); !ok) return ok;
    }
    end();
    return {};
}

// `kind` comes from the vector's type and `list.element` from the List. They can differ when a
// List was filled in by hand, and that is refused even if the vector is empty.
template <class T>
Result Encoder::packed(const List& list, const std::vector<T>& items, Kind kind) {
    if (list.element != kind) {
        return std::unexpected(fmt::format("invalid nbt: a list of {} holds {} values",
                                           kind_name(list.element), kind_name(kind)));
    }
    numbers(items);
    return {};
}

// All checks come before the first byte, so a refused head adds nothing to `out`. A caller using
// this directly must then write exactly `size` payloads of `element`, as nothing here counts them.
Result Encoder::list_head(Kind element, std::size_t size, int depth) {
    if (auto ok = level(depth); !ok) return ok;
    if (!is_known_kind(static_cast<std::uint8_t>(element)))
        return std::unexpected(std::string{"invalid nbt: list of unknown kind"});
    if (size > static_cast<std::size_t>(kMaxListLength)) {
        return std::unexpected(fmt::format("invalid nbt: list of {} elements is longer than {}",
                                           size, kMaxListLength));
    }
    if (element == Kind::End && size != 0)
        return std::unexpected(std::string{"invalid nbt: a list of End holds values"});
    out.push_back(static_cast<char>(element));
    big_endian(static_cast<std::uint32_t>(size));
    return {};
}

Result Encoder::list(const List& list, int depth) {
    if (auto ok = list_head(list.element, list.size(), depth); !ok) return ok;
    return std::visit(
        [&](const auto& items) -> Result {
            using Items = std::remove_cvref_t<decltype(items)>;
            if constexpr (std::is_same_v<Items, std::vector<Value>>) {
                for (const auto& item : items) {
                    // Catches what `List::of` keeps unpacked: an Int List holding an Int and a
                    // String fails at the second item. Ints that all match pass, and give the same
                    // bytes as a packed List.
                    if (item.kind() != list.element) {
                        return std::unexpected(
                            fmt::format("invalid nbt: a list of {} holds a {} value",
                                        kind_name(list.element), kind_name(item.kind())));
                    }
                    if (auto ok = payload(item, depth); !ok) return ok;
                }
                return {};
            } else {
                // A default element wrapped in a Value yields the kind for the vector's type:
                // std::int16_t is alternative 1, so Kind 2, Short.
                return packed(list, items, Value{typename Items::value_type{}}.kind());
            }
        },
        list.items);
}

Result Encoder::payload(const Value& value, int depth) {
    return std::visit(
        [&](const auto& v) -> Result {
            using T = std::remove_cvref_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int8_t>) {
                big_endian(static_cast<std::uint8_t>(v));
            } else if constexpr (std::is_integral_v<T>) {
                // `big_endian` writes as many bytes as its argument's type has, so the cast must
                // keep the width: a Short goes out as two bytes.
                big_endian(static_cast<std::make_unsigned_t<T>>(v));
            } else if constexpr (std::is_same_v<T, Float> || std::is_same_v<T, Double>) {
                big_endian(v.bits);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return string(v, "a string");
            } else if constexpr (std::is_same_v<T, List>) {
                // `depth` is the holder's level, and the List or Compound being written sits one
                // below it.
                return list(v, depth + 1);
            } else if constexpr (std::is_same_v<T, Compound>) {
                return compound(v, depth + 1);
            } else {
                return array(v);
            }
            return {};
        },
        value.data);
}

std::expected<std::string, std::string> write_tree(std::string_view root_name,
                                                   const Compound& root) {
    Encoder encoder;
    // The 3 is the root's tag and its two-byte name length, so an empty, unnamed root reserves 3 +
    // 0 + 1 = 4. Only an estimate: text that encodes longer than its UTF-8 form makes the string
    // grow.
    encoder.out.reserve(3 + root_name.size() + compound_size(root));
    if (auto ok = encoder.begin_root(root_name); !ok) return std::unexpected(ok.error());
    if (auto ok = encoder.compound(root, 1); !ok) return std::unexpected(ok.error());
    // A member is not moved implicitly on return, so without std::move the whole output would be
    // copied.
    return std::move(encoder.out);
}

}  // namespace nbt
