#include "nbt/writer.hpp"

#include <fmt/format.h>

#include "nbt/cursor.hpp"
#include "nbt/mutf8.hpp"

namespace nbt {
namespace {

using Result = std::expected<void, std::string>;

class Writer {
public:
    std::string out;

    template <class U>
    void big_endian(U bits) {
        for (int shift = static_cast<int>(sizeof(U) * 8) - 8; shift >= 0; shift -= 8) {
            out.push_back(static_cast<char>((bits >> shift) & 0xFF));
        }
    }

    Result string(std::string_view text, std::string_view what) {
        auto encoded = encode_mutf8(text);
        if (!encoded)
            return std::unexpected(fmt::format("invalid nbt: {}: {}", what, encoded.error()));
        big_endian(static_cast<std::uint16_t>(encoded->size()));
        out += *encoded;
        return {};
    }

    template <class T>
    void numbers(const std::vector<T>& items) {
        for (const T& item : items) {
            if constexpr (std::is_integral_v<T>) {
                big_endian(static_cast<std::make_unsigned_t<T>>(item));
            } else {
                big_endian(item.bits);
            }
        }
    }

    template <class T>
    Result array(const std::vector<T>& items) {
        if (items.size() > static_cast<std::size_t>(INT32_MAX))
            return std::unexpected(std::string{"invalid nbt: array too long"});
        big_endian(static_cast<std::uint32_t>(items.size()));
        numbers(items);
        return {};
    }

    Result level(int depth) {
        if (depth > kMaxDepth)
            return std::unexpected(fmt::format("invalid nbt: nesting deeper than {}", kMaxDepth));
        return {};
    }

    Result compound(const Compound& compound, int depth) {
        if (auto ok = level(depth); !ok) return ok;
        for (const auto& entry : compound.entries) {
            out.push_back(static_cast<char>(entry.value.kind()));
            if (auto ok = string(entry.name, "a name"); !ok) return ok;
            if (auto ok = payload(entry.value, depth); !ok) return ok;
        }
        out.push_back(static_cast<char>(Kind::End));
        return {};
    }

    template <class T>
    Result packed(const List& list, const std::vector<T>& items, Kind kind) {
        if (list.element != kind) {
            return std::unexpected(fmt::format("invalid nbt: a list of {} holds {} values",
                                               kind_name(list.element), kind_name(kind)));
        }
        numbers(items);
        return {};
    }

    Result list(const List& list, int depth) {
        if (auto ok = level(depth); !ok) return ok;
        if (!is_known_kind(static_cast<std::uint8_t>(list.element)))
            return std::unexpected(std::string{"invalid nbt: list of unknown kind"});
        const std::size_t size = list.size();
        if (size > static_cast<std::size_t>(kMaxListLength)) {
            return std::unexpected(fmt::format("invalid nbt: list of {} elements is longer than {}",
                                               size, kMaxListLength));
        }
        if (list.element == Kind::End && size != 0)
            return std::unexpected(std::string{"invalid nbt: a list of End holds values"});
        out.push_back(static_cast<char>(list.element));
        big_endian(static_cast<std::uint32_t>(size));
        return std::visit(
            [&](const auto& items) -> Result {
                using Items = std::remove_cvref_t<decltype(items)>;
                if constexpr (std::is_same_v<Items, std::vector<Value>>) {
                    for (const auto& item : items) {
                        if (item.kind() != list.element) {
                            return std::unexpected(
                                fmt::format("invalid nbt: a list of {} holds a {} value",
                                            kind_name(list.element), kind_name(item.kind())));
                        }
                        if (auto ok = payload(item, depth); !ok) return ok;
                    }
                    return {};
                } else {
                    return packed(list, items, Value{typename Items::value_type{}}.kind());
                }
            },
            list.items);
    }

    // `depth` is the level of the compound or list holding the value.
    Result payload(const Value& value, int depth) {
        return std::visit(
            [&](const auto& v) -> Result {
                using T = std::remove_cvref_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int8_t>) {
                    big_endian(static_cast<std::uint8_t>(v));
                } else if constexpr (std::is_integral_v<T>) {
                    big_endian(static_cast<std::make_unsigned_t<T>>(v));
                } else if constexpr (std::is_same_v<T, Float> || std::is_same_v<T, Double>) {
                    big_endian(v.bits);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    return string(v, "a string");
                } else if constexpr (std::is_same_v<T, List>) {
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
};

}  // namespace

std::expected<std::string, std::string> write_tree(std::string_view root_name,
                                                   const Compound& root) {
    Writer writer;
    writer.out.push_back(static_cast<char>(Kind::Compound));
    if (auto ok = writer.string(root_name, "the root name"); !ok)
        return std::unexpected(ok.error());
    if (auto ok = writer.compound(root, 1); !ok) return std::unexpected(ok.error());
    return std::move(writer.out);
}

}  // namespace nbt
