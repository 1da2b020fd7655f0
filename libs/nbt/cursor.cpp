#include "nbt/cursor.hpp"

#include <fmt/format.h>

#include "nbt/expected_map.hpp"
#include "nbt/mutf8.hpp"

namespace nbt {

using detail::map;

std::size_t min_payload_size(Kind kind) {
    switch (kind) {
        case Kind::End:
            return 0;
        case Kind::Byte:
            return 1;
        case Kind::Short:
            return 2;
        case Kind::Int:
            return 4;
        case Kind::Long:
            return 8;
        case Kind::Float:
            return 4;
        case Kind::Double:
            return 8;
        case Kind::ByteArray:
            return 4;
        case Kind::String:
            return 2;
        case Kind::List:
            return 5;
        case Kind::Compound:
            return 1;
        case Kind::IntArray:
            return 4;
        case Kind::LongArray:
            return 4;
    }
    return 0;
}

Error Cursor::fail(std::string_view what) const { return fail_at(what, pos_); }

Error Cursor::fail_at(std::string_view what, std::size_t offset) const {
    return fmt::format("invalid nbt: {} at byte {}", what, offset);
}

std::expected<std::string_view, Error> Cursor::read_raw(std::size_t count, std::string_view what) {
    if (bytes_.size() - pos_ < count) {
        return std::unexpected(fail(fmt::format("{} of {} bytes runs past the end", what, count)));
    }
    const auto out = bytes_.substr(pos_, count);
    pos_ += count;
    return out;
}

std::expected<std::uint8_t, Error> Cursor::read_u8() {
    if (pos_ >= bytes_.size()) return std::unexpected(fail("input ends"));
    return static_cast<std::uint8_t>(bytes_[pos_++]);
}

namespace {
template <class U>
U big_endian(std::string_view raw) {
    U value = 0;
    for (const char c : raw) value = static_cast<U>((value << 8) | static_cast<unsigned char>(c));
    return value;
}
}  // namespace

std::expected<std::uint16_t, Error> Cursor::read_u16() {
    auto raw = read_raw(2, "a 16-bit number");
    if (!raw) return std::unexpected(raw.error());
    return big_endian<std::uint16_t>(*raw);
}

std::expected<std::int16_t, Error> Cursor::read_i16() {
    auto v = read_u16();
    if (!v) return std::unexpected(v.error());
    return static_cast<std::int16_t>(*v);
}

std::expected<std::int32_t, Error> Cursor::read_i32() {
    auto raw = read_raw(4, "a 32-bit number");
    if (!raw) return std::unexpected(raw.error());
    return static_cast<std::int32_t>(big_endian<std::uint32_t>(*raw));
}

std::expected<std::int64_t, Error> Cursor::read_i64() {
    auto raw = read_raw(8, "a 64-bit number");
    if (!raw) return std::unexpected(raw.error());
    return static_cast<std::int64_t>(big_endian<std::uint64_t>(*raw));
}

std::expected<std::size_t, Error> Cursor::read_count(std::size_t element_bytes,
                                                     std::string_view what) {
    const std::size_t at = pos_;
    auto count = read_i32();
    if (!count) return std::unexpected(count.error());
    if (*count < 0)
        return std::unexpected(
            fail_at(fmt::format("{} has a negative count {}", what, *count), at));
    const auto n = static_cast<std::size_t>(*count);
    if (element_bytes > 0 && n > (bytes_.size() - pos_) / element_bytes) {
        return std::unexpected(
            fail_at(fmt::format("{} of {} elements runs past the end", what, n), at));
    }
    return n;
}

std::expected<void, Error> Cursor::enter_level() {
    if (depth_ >= kMaxDepth)
        return std::unexpected(fail(fmt::format("nesting deeper than {}", kMaxDepth)));
    ++depth_;
    return {};
}

std::expected<void, Error> Cursor::charge(std::uint64_t bytes) {
    if (bytes > limits_.max_tree_bytes - tree_bytes_)
        return std::unexpected(
            fail(fmt::format("tree passes the memory limit of {} bytes", limits_.max_tree_bytes)));
    tree_bytes_ += bytes;
    return {};
}

namespace {
bool is_ascii(std::string_view bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
}  // namespace

std::expected<std::string, Error> Cursor::read_string() {
    const std::size_t at = pos_;
    auto length = read_u16();
    if (!length) return std::unexpected(length.error());
    auto raw = read_raw(*length, "a string");
    if (!raw) return std::unexpected(raw.error());
    auto text = decode_mutf8(*raw);
    if (!text) return std::unexpected(fail_at(text.error() + " in the string", at));
    return std::move(*text);
}

std::expected<std::size_t, Error> Cursor::check_string() {
    const std::size_t at = pos_;
    auto length = read_u16();
    if (!length) return std::unexpected(length.error());
    auto raw = read_raw(*length, "a string");
    if (!raw) return std::unexpected(raw.error());
    if (is_ascii(*raw)) return raw->size();
    auto text = decode_mutf8(*raw);
    if (!text) return std::unexpected(fail_at(text.error() + " in the string", at));
    return text->size();
}

std::expected<std::string, Error> Cursor::enter_root() {
    if (bytes_.size() >= 2 && static_cast<unsigned char>(bytes_[0]) == 0x1F &&
        static_cast<unsigned char>(bytes_[1]) == 0x8B) {
        return std::unexpected(
            Error{"from_bytes expects raw NBT, but input appears to be gzipped"});
    }
    if (bytes_.empty() ||
        static_cast<unsigned char>(bytes_[0]) != static_cast<unsigned char>(Kind::Compound)) {
        return std::unexpected(Error{"invalid nbt: no root compound"});
    }
    pos_ = 1;
    auto name = read_string();
    if (!name) return std::unexpected(name.error());
    if (auto level = enter_level(); !level) return std::unexpected(level.error());
    return name;
}

std::expected<std::optional<RawEntryHead>, Error> Cursor::next_raw_entry() {
    if (depth_ == 0) return std::unexpected(fail("no open compound"));
    const std::size_t at = pos_;
    auto tag = read_u8();
    if (!tag) return std::unexpected(tag.error());
    if (!is_known_kind(*tag))
        return std::unexpected(fail_at(fmt::format("unknown tag kind {}", *tag), at));
    const auto kind = static_cast<Kind>(*tag);
    if (kind == Kind::End) {
        leave_level();
        return std::optional<RawEntryHead>{};
    }
    const std::size_t name_at = pos_;
    auto size = check_string();
    if (!size) return std::unexpected(size.error());
    // After the two length bytes.
    const std::string_view name = bytes_.substr(name_at + 2, pos_ - name_at - 2);
    return std::optional<RawEntryHead>{RawEntryHead{kind, name, *size}};
}

std::expected<std::optional<EntryHead>, Error> Cursor::next_entry() {
    auto head = next_raw_entry();
    if (!head) return std::unexpected(head.error());
    if (!*head) return std::optional<EntryHead>{};
    std::string name;
    if ((*head)->name.size() == (*head)->name_size && is_ascii((*head)->name)) {
        name = std::string((*head)->name);
    } else {
        auto text = decode_mutf8((*head)->name);  // checked by next_raw_entry
        if (!text) return std::unexpected(fail(text.error()));
        name = std::move(*text);
    }
    return std::optional<EntryHead>{EntryHead{(*head)->kind, std::move(name)}};
}

std::expected<std::int64_t, Error> Cursor::read_integer(Kind kind) {
    switch (kind) {
        case Kind::Byte: {
            auto v = read_u8();
            if (!v) return std::unexpected(v.error());
            return static_cast<std::int8_t>(*v);
        }
        case Kind::Short:
            return map(read_i16(), [](std::int16_t v) { return std::int64_t{v}; });
        case Kind::Int:
            return map(read_i32(), [](std::int32_t v) { return std::int64_t{v}; });
        case Kind::Long:
            return read_i64();
        default:
            return std::unexpected(fail(fmt::format("{} is not an integer", kind_name(kind))));
    }
}

std::expected<void, Error> Cursor::enter_compound() { return enter_level(); }

std::expected<ListHead, Error> Cursor::read_list_head() {
    const std::size_t at = offset();
    auto tag = read_u8();
    if (!tag) return std::unexpected(tag.error());
    if (!is_known_kind(*tag)) {
        return std::unexpected(fail_at(fmt::format("list of unknown tag kind {}", *tag), at));
    }
    const auto element = static_cast<Kind>(*tag);
    const std::size_t count_at = offset();
    auto count = read_count(0, "a list");
    if (!count) return std::unexpected(count.error());
    if (static_cast<std::int64_t>(*count) > limits_.max_list_length) {
        return std::unexpected(fail_at(
            fmt::format("list of {} elements is longer than {}", *count, limits_.max_list_length),
            count_at));
    }
    if (element == Kind::End && *count != 0) {
        return std::unexpected(
            fail_at(fmt::format("list of End holds {} elements", *count), count_at));
    }
    const std::size_t left = remaining();
    if (*count > 0 && *count > left / min_payload_size(element)) {
        return std::unexpected(
            fail_at(fmt::format("list of {} elements runs past the end", *count), count_at));
    }
    return ListHead{element, *count};
}

std::expected<void, Error> Cursor::skip(Kind kind) {
    switch (kind) {
        case Kind::End:
            return std::unexpected(fail("End has no payload"));
        case Kind::Byte:
        case Kind::Short:
        case Kind::Int:
        case Kind::Long:
        case Kind::Float:
        case Kind::Double: {
            if (auto raw = read_raw(min_payload_size(kind), kind_name(kind)); !raw)
                return std::unexpected(raw.error());
            return {};
        }
        case Kind::ByteArray:
        case Kind::IntArray:
        case Kind::LongArray: {
            const std::size_t width = kind == Kind::ByteArray ? 1 : kind == Kind::IntArray ? 4 : 8;
            auto count = read_count(width, kind_name(kind));
            if (!count) return std::unexpected(count.error());
            pos_ += *count * width;
            return {};
        }
        case Kind::String: {
            auto length = read_u16();
            if (!length) return std::unexpected(length.error());
            if (auto raw = read_raw(*length, "a string"); !raw) return std::unexpected(raw.error());
            return {};
        }
        case Kind::List: {
            auto head = read_list_head();
            if (!head) return std::unexpected(head.error());
            if (auto level = enter_level(); !level) return std::unexpected(level.error());
            if (head->element >= Kind::Byte && head->element <= Kind::Double) {
                pos_ += head->count * min_payload_size(head->element);
            } else {
                for (std::size_t i = 0; i < head->count; ++i) {
                    if (auto skipped = skip(head->element); !skipped) return skipped;
                }
            }
            leave_level();
            return {};
        }
        case Kind::Compound: {
            if (auto level = enter_level(); !level) return std::unexpected(level.error());
            for (;;) {
                const std::size_t at = pos_;
                auto tag = read_u8();
                if (!tag) return std::unexpected(tag.error());
                if (!is_known_kind(*tag))
                    return std::unexpected(fail_at(fmt::format("unknown tag kind {}", *tag), at));
                if (static_cast<Kind>(*tag) == Kind::End) break;
                auto length = read_u16();
                if (!length) return std::unexpected(length.error());
                if (auto name = read_raw(*length, "a name"); !name)
                    return std::unexpected(name.error());
                if (auto skipped = skip(static_cast<Kind>(*tag)); !skipped) return skipped;
            }
            leave_level();
            return {};
        }
    }
    return std::unexpected(fail("unknown tag kind"));
}

}  // namespace nbt
