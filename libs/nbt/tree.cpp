/*
 * Holds the tree's working parts: lookup and editing of Compound entries, the choice of how a List
 * stores its elements, and comparison. A Compound is a plain vector searched from end to end by
 * name, so entry order and repeated names last until `set` or `erase` drops them. A List built by
 * `List::of` lands in a packed vector when its values allow it, and `size` and `at` then visit
 * whichever vector is held. Comparison is recursive and exact: order, kinds and storage form all
 * count.
 */
#include "nbt/tree.hpp"

#include <algorithm>
#include <array>
#include <bit>

namespace nbt {

std::string_view kind_name(Kind kind) {
    static constexpr std::array<std::string_view, 13> kNames = {
        "End",        "Byte",   "Short", "Int",      "Long",      "Float",     "Double",
        "Byte Array", "String", "List",  "Compound", "Int Array", "Long Array"};
    // The enum can carry a number outside its named values, so the index is checked before the
    // table is read; 13 and up give "unknown".
    const auto index = static_cast<std::size_t>(kind);
    return index < kNames.size() ? kNames[index] : std::string_view{"unknown"};
}

bool is_known_kind(std::uint8_t number) { return number <= 12; }

// The 32 bits are copied unchanged. Equality compares these bits, so a NaN equals itself, while
// 0.0 and -0.0 differ.
Float Float::of(float value) { return Float{std::bit_cast<std::uint32_t>(value)}; }
float Float::value() const { return std::bit_cast<float>(bits); }
Double Double::of(double value) { return Double{std::bit_cast<std::uint64_t>(value)}; }
double Double::value() const { return std::bit_cast<double>(bits); }

const Value* Compound::find(std::string_view key) const {
    for (const auto& entry : entries) {
        if (entry.name == key) return &entry.value;
    }
    return nullptr;
}

Value* Compound::find(std::string_view key) {
    for (auto& entry : entries) {
        if (entry.name == key) return &entry.value;
    }
    return nullptr;
}

const Value* Compound::find_last(std::string_view key) const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->name == key) return &it->value;
    }
    return nullptr;
}

void Compound::erase(std::string_view key) {
    std::erase_if(entries, [key](const Entry& entry) { return entry.name == key; });
}

void Compound::set(std::string_view key, Value value) {
    auto first = std::find_if(entries.begin(), entries.end(),
                              [key](const Entry& entry) { return entry.name == key; });
    if (first == entries.end()) {
        entries.push_back(Entry{std::string(key), std::move(value)});
        return;
    }
    first->value = std::move(value);
    // The search for repeats starts after `first`, so the kept entry holds its place: setting "a"
    // in a, b, a leaves a, b with the new value in front.
    entries.erase(std::remove_if(std::next(first), entries.end(),
                                 [key](const Entry& entry) { return entry.name == key; }),
                  entries.end());
}

std::size_t Compound::count(std::string_view key) const {
    std::size_t n = 0;
    for (const auto& entry : entries) n += entry.name == key ? 1 : 0;
    return n;
}

void Compound::add(std::string name, Value value) {
    entries.push_back(Entry{std::move(name), std::move(value)});
}

bool operator==(const Compound& a, const Compound& b) { return a.entries == b.entries; }

namespace {

// Elements are copied, not moved, and `items` is assigned only after all of them matched. A
// mismatch halfway therefore leaves `values` whole for the caller to fall back on.
template <class T>
bool pack_into(std::vector<Value>& values, List::Items& items) {
    std::vector<T> packed;
    packed.reserve(values.size());
    for (const auto& value : values) {
        const T* item = value.get<T>();
        if (item == nullptr) return false;
        packed.push_back(*item);
    }
    items = std::move(packed);
    return true;
}

}  // namespace

List List::of(Kind element, std::vector<Value> values) {
    List list;
    list.element = element;
    bool packed = false;
    switch (element) {
        case Kind::Byte:
            packed = pack_into<std::int8_t>(values, list.items);
            break;
        case Kind::Short:
            packed = pack_into<std::int16_t>(values, list.items);
            break;
        case Kind::Int:
            packed = pack_into<std::int32_t>(values, list.items);
            break;
        case Kind::Long:
            packed = pack_into<std::int64_t>(values, list.items);
            break;
        case Kind::Float:
            packed = pack_into<Float>(values, list.items);
            break;
        case Kind::Double:
            packed = pack_into<Double>(values, list.items);
            break;
        default:
            break;
    }
    // Reached by non-numeric kinds and by numeric ones with a stray value. An empty numeric List
    // does count as packed, so it holds an empty vector of its own type.
    if (!packed) list.items = std::move(values);
    return list;
}

List List::empty_of(Kind element) { return of(element, {}); }

std::size_t List::size() const {
    return std::visit([](const auto& v) { return v.size(); }, items);
}

// An index past the end throws std::out_of_range, from the vector's own `at`.
Value List::at(std::size_t index) const {
    return std::visit([index](const auto& v) { return Value{v.at(index)}; }, items);
}

bool operator==(const List& a, const List& b) {
    return a.element == b.element && a.items == b.items;
}

std::optional<std::int64_t> Value::integer() const {
    // `kind()` is derived from the variant's index, so the `get` in each branch cannot return
    // null.
    switch (kind()) {
        case Kind::Byte:
            return *get<std::int8_t>();
        case Kind::Short:
            return *get<std::int16_t>();
        case Kind::Int:
            return *get<std::int32_t>();
        case Kind::Long:
            return *get<std::int64_t>();
        default:
            return std::nullopt;
    }
}

bool operator==(const Value& a, const Value& b) { return a.data == b.data; }

}  // namespace nbt
