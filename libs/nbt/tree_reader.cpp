/*
 * Walks NBT bytes through a Cursor, either building Values from them (`read_value`) or only
 * finding out whether that would succeed (`check_value`). Both recurse through Lists and Compounds
 * and share the cursor's state: its place in the input, its nesting level and the memory charged
 * so far. Because that state is shared, the order of reads, level changes and charges decides
 * which error a bad input gives, and the two walks must keep the same order. The first error is
 * returned straight up and whatever was built by then is dropped. `read_tree` opens the root
 * itself and hands each entry's payload to `read_value`.
 */
#include "nbt/tree_reader.hpp"

#include <fmt/format.h>

#include <type_traits>

#include "nbt/expected_map.hpp"

namespace nbt {

using detail::map;

namespace {

// Builds number `index` of a packed run, highest byte first. With U of 16 bits, raw bytes 00 01 01
// 02 and index 1, the loop takes bytes 2 and 3: 0x01, then 0x01 << 8 | 0x02 = 0x0102, or 258.
template <class U>
U big_endian_at(std::string_view raw, std::size_t index) {
    U bits = 0;
    for (std::size_t k = 0; k < sizeof(U); ++k) {
        // The cast to unsigned char matters where char is signed: a byte of 0x80 or more would
        // otherwise widen to a negative number, and its set upper bits would overwrite the bytes
        // already gathered.
        bits = static_cast<U>((bits << 8) | static_cast<unsigned char>(raw[index * sizeof(U) + k]));
    }
    return bits;
}

// `count` big-endian numbers of type T (stored through their unsigned bits) read in one step.
template <class T, class U>
std::expected<std::vector<T>, Error> read_numbers(Cursor& cursor, std::size_t count,
                                                  std::string_view what) {
    // Input is consumed by the width in the file, sizeof(U), and memory is charged by the width in
    // the tree, sizeof(T). Both steps come before the vector is made, so a count that fails either
    // one allocates nothing.
    auto raw = cursor.read_raw(count * sizeof(U), what);
    if (!raw) return std::unexpected(raw.error());
    if (auto charged = cursor.charge(count * sizeof(T)); !charged)
        return std::unexpected(charged.error());
    if constexpr (sizeof(T) == 1 && std::is_integral_v<T>) {
        // Bytes need no reordering: one copy, no zero-filling first.
        const auto* first = reinterpret_cast<const T*>(raw->data());
        return std::vector<T>(first, first + count);
    }
    std::vector<T> items(count);
    for (std::size_t i = 0; i < count; ++i) {
        if constexpr (std::is_integral_v<T>) {
            items[i] = static_cast<T>(big_endian_at<U>(*raw, i));
        } else {
            // Float and Double are built from their bits, with no conversion through a
            // floating-point register.
            items[i] = T{big_endian_at<U>(*raw, i)};
        }
    }
    return items;
}

// Expects the caller to have entered the List's level already and leaves it here on success. T
// must be the packed type belonging to `element`, since the List is put together directly, without
// the matching that `List::of` does; the switch in `read_value` keeps the pairs right.
template <class T, class U>
std::expected<Value, Error> read_packed_list(Cursor& cursor, Kind element, std::size_t count) {
    auto items = read_numbers<T, U>(cursor, count, "a list");
    if (!items) return std::unexpected(items.error());
    cursor.leave_level();
    return Value{List{element, std::move(*items)}};
}

// The vector type alone picks the alternative in Value: std::int8_t gives a ByteArray,
// std::int32_t an IntArray and std::int64_t a LongArray. An array has no level of its own, unlike
// a List of the same numbers.
template <class T>
std::expected<Value, Error> read_array(Cursor& cursor, Kind kind) {
    auto count = cursor.read_count(sizeof(T), kind_name(kind));
    if (!count) return std::unexpected(count.error());
    auto items = read_numbers<T, std::make_unsigned_t<T>>(cursor, *count, kind_name(kind));
    if (!items) return std::unexpected(items.error());
    return Value{std::move(*items)};
}

}  // namespace

// Reads one payload; the tag and any name have been read by the caller. Scalars charge nothing
// here because they fit inside the Value that holds them, which was charged as part of its Entry.
// Strings, arrays and packed Lists charge their contents on top of that.
std::expected<Value, Error> Cursor::read_value(Kind kind) {
    switch (kind) {
        case Kind::End:
            return std::unexpected(fail("End has no payload"));
        case Kind::Byte:
            return map(read_u8(),
                       [](std::uint8_t v) { return Value{static_cast<std::int8_t>(v)}; });
        case Kind::Short:
            return map(read_i16(), [](std::int16_t v) { return Value{v}; });
        case Kind::Int:
            return map(read_i32(), [](std::int32_t v) { return Value{v}; });
        case Kind::Long:
            return map(read_i64(), [](std::int64_t v) { return Value{v}; });
        case Kind::Float:
            // Read as an integer and kept as bits, so a NaN's payload is not disturbed.
            return map(read_i32(),
                       [](std::int32_t v) { return Value{Float{static_cast<std::uint32_t>(v)}}; });
        case Kind::Double:
            return map(read_i64(),
                       [](std::int64_t v) { return Value{Double{static_cast<std::uint64_t>(v)}}; });
        case Kind::ByteArray:
            return read_array<std::int8_t>(*this, kind);
        case Kind::IntArray:
            return read_array<std::int32_t>(*this, kind);
        case Kind::LongArray:
            return read_array<std::int64_t>(*this, kind);
        case Kind::String: {
            auto text = read_string();
            if (!text) return std::unexpected(text.error());
            if (auto charged = charge(text->size()); !charged)
                return std::unexpected(charged.error());
            return Value{std::move(*text)};
        }
        case Kind::List: {
            auto head = read_list_head();
            if (!head) return std::unexpected(head.error());
            // The level is entered after the head is read and before any element, so nesting can
            // be refused before the recursion goes further.
            if (auto level = enter_level(); !level) return std::unexpected(level.error());
            const auto n = head->count;
            switch (head->element) {
                case Kind::Byte:
                    return read_packed_list<std::int8_t, std::uint8_t>(*this, head->element, n);
                case Kind::Short:
                    return read_packed_list<std::int16_t, std::uint16_t>(*this, head->element, n);
                case Kind::Int:
                    return read_packed_list<std::int32_t, std::uint32_t>(*this, head->element, n);
                case Kind::Long:
                    return read_packed_list<std::int64_t, std::uint64_t>(*this, head->element, n);
                case Kind::Float:
                    return read_packed_list<Float, std::uint32_t>(*this, head->element, n);
                case Kind::Double:
                    return read_packed_list<Double, std::uint64_t>(*this, head->element, n);
                default: {
                    // Counted before the reservation: a List of a million empty Compounds is a
                    // megabyte on disk but tens of megabytes in memory.
                    if (auto charged = charge(std::uint64_t{n} * sizeof(Value)); !charged)
                        return std::unexpected(charged.error());
                    std::vector<Value> items;
                    items.reserve(n);
                    // A List of End gets through only with a count of 0: with any element, the
                    // call below fails with "End has no payload". Each element charges its own
                    // contents during its call, beyond the Value slots charged above.
                    for (std::size_t i = 0; i < n; ++i) {
                        auto item = read_value(head->element);
                        if (!item) return std::unexpected(item.error());
                        items.push_back(std::move(*item));
                    }
                    leave_level();
                    return Value{List{head->element, std::move(items)}};
                }
            }
        }
        case Kind::Compound: {
            if (auto level = enter_level(); !level) return std::unexpected(level.error());
            Compound compound;
            for (;;) {
                auto head = next_entry();
                if (!head) return std::unexpected(head.error());
                // `head` has three outcomes: an error, an empty optional at the end of the
                // compound, or an entry whose payload comes next in the input.
                if (!*head) break;
                // Charged before the value is read, so a Compound of many tiny entries is held to
                // the limit as it grows. The name's size must be taken here, before `add` moves
                // the name away.
                if (auto charged = charge(sizeof(Entry) + (*head)->name.size()); !charged)
                    return std::unexpected(charged.error());
                auto value = read_value((*head)->kind);
                if (!value) return std::unexpected(value.error());
                compound.add(std::move((*head)->name), std::move(*value));
            }
            return Value{std::move(compound)};
        }
    }
    // Each case above returns, so only a number outside the enum's named values gets this far.
    return std::unexpected(fail("unknown tag kind"));
}

namespace {

// Drops the value but keeps the error, which lets `check_value` use the same cursor reads as
// `read_value`.
template <class T>
std::expected<void, Error> discard(std::expected<T, Error> read) {
    if (!read) return std::unexpected(std::move(read.error()));
    return {};
}

// read_numbers without the numbers.
template <class T, class U>
std::expected<void, Error> check_numbers(Cursor& cursor, std::size_t count, std::string_view what) {
    if (auto raw = cursor.read_raw(count * sizeof(U), what); !raw)
        return std::unexpected(raw.error());
    // The charge is made although nothing is stored: it is what `read_value` would use, so the
    // memory limit is hit at the same element in both walks.
    return cursor.charge(count * sizeof(T));
}

template <class T>
std::expected<void, Error> check_array(Cursor& cursor, Kind kind) {
    auto count = cursor.read_count(sizeof(T), kind_name(kind));
    if (!count) return std::unexpected(count.error());
    return check_numbers<T, std::make_unsigned_t<T>>(cursor, *count, kind_name(kind));
}

}  // namespace

// Each step mirrors read_value's, so that a file fails here where and as it fails there.
std::expected<void, Error> Cursor::check_value(Kind kind) {
    switch (kind) {
        case Kind::End:
            return std::unexpected(fail("End has no payload"));
        case Kind::Byte:
            return discard(read_u8());
        case Kind::Short:
            return discard(read_i16());
        case Kind::Int:
        case Kind::Float:
            return discard(read_i32());
        case Kind::Long:
        case Kind::Double:
            return discard(read_i64());
        case Kind::ByteArray:
            return check_array<std::int8_t>(*this, kind);
        case Kind::IntArray:
            return check_array<std::int32_t>(*this, kind);
        case Kind::LongArray:
            return check_array<std::int64_t>(*this, kind);
        case Kind::String: {
            auto size = check_string();
            if (!size) return std::unexpected(size.error());
            // `read_value` charges the size of the decoded text, so the two agree only while
            // `check_string` reports that same size.
            return charge(*size);
        }
        case Kind::List: {
            auto head = read_list_head();
            if (!head) return std::unexpected(head.error());
            if (auto level = enter_level(); !level) return std::unexpected(level.error());
            const auto n = head->count;
            // Starts out as success. The non-numeric branch returns its errors directly and leaves
            // this untouched, so reaching the test after the switch means the List passed.
            std::expected<void, Error> packed;
            switch (head->element) {
                case Kind::Byte:
                    packed = check_numbers<std::int8_t, std::uint8_t>(*this, n, "a list");
                    break;
                case Kind::Short:
                    packed = check_numbers<std::int16_t, std::uint16_t>(*this, n, "a list");
                    break;
                case Kind::Int:
                    packed = check_numbers<std::int32_t, std::uint32_t>(*this, n, "a list");
                    break;
                case Kind::Long:
                    packed = check_numbers<std::int64_t, std::uint64_t>(*this, n, "a list");
                    break;
                case Kind::Float:
                    packed = check_numbers<Float, std::uint32_t>(*this, n, "a list");
                    break;
                case Kind::Double:
                    packed = check_numbers<Double, std::uint64_t>(*this, n, "a list");
                    break;
                default: {
                    // The same slot charge as in `read_value`, again ahead of the elements; moving
                    // it after the loop would let an element's error come out before the limit's.
                    if (auto charged = charge(std::uint64_t{n} * sizeof(Value)); !charged)
                        return charged;
                    for (std::size_t i = 0; i < n; ++i) {
                        if (auto item = check_value(head->element); !item) return item;
                    }
                    break;
                }
            }
            if (!packed) return packed;
            leave_level();
            return {};
        }
        case Kind::Compound: {
            if (auto level = enter_level(); !level) return std::unexpected(level.error());
            for (;;) {
                auto head = next_raw_entry();
                if (!head) return std::unexpected(head.error());
                if (!*head) break;
                // Matches the Entry charge in `read_value`, with the name's size standing in for
                // the name that is not built.
                if (auto charged = charge(sizeof(Entry) + (*head)->name_size); !charged)
                    return charged;
                if (auto value = check_value((*head)->kind); !value) return value;
            }
            return {};
        }
    }
    return std::unexpected(fail("unknown tag kind"));
}

// The root cannot go through `read_value`, because it has a name and is opened by `enter_root`.
// The loop otherwise follows the Compound branch there, with the same charge per entry, and any
// change to one belongs in the other and in `check_value`.
std::expected<Root, Error> read_tree(std::string_view bytes, const ReadLimits& limits) {
    Cursor cursor(bytes, limits);
    auto name = cursor.enter_root();
    if (!name) return std::unexpected(name.error());
    Root root{std::move(*name), {}};
    for (;;) {
        auto head = cursor.next_entry();
        if (!head) return std::unexpected(head.error());
        // The root's end stops the reading, whatever input remains.
        if (!*head) break;
        if (auto charged = cursor.charge(sizeof(Entry) + (*head)->name.size()); !charged)
            return std::unexpected(charged.error());
        auto value = cursor.read_value((*head)->kind);
        if (!value) return std::unexpected(value.error());
        root.compound.add(std::move((*head)->name), std::move(*value));
    }
    return root;
}

}  // namespace nbt
