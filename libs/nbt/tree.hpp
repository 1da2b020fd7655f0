#pragma once
// The NBT value tree. Compounds keep their entries in file order, duplicates included, so that
// readers above can refuse a repeated key. Lists of numeric kinds are held packed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace nbt {

// Tag kinds by their numbers in the format.
enum class Kind : std::uint8_t {
    End = 0,
    Byte = 1,
    Short = 2,
    Int = 3,
    Long = 4,
    Float = 5,
    Double = 6,
    ByteArray = 7,
    String = 8,
    List = 9,
    Compound = 10,
    IntArray = 11,
    LongArray = 12,
};

// "Byte", "Compound", ... for error texts.
std::string_view kind_name(Kind kind);
// True for the numbers 0..12.
bool is_known_kind(std::uint8_t number);

// Floats and doubles are kept as their exact bits so that NaN payloads survive a round trip.
struct Float {
    std::uint32_t bits = 0;
    static Float of(float value);
    float value() const;
    friend bool operator==(const Float&, const Float&) = default;
};
struct Double {
    std::uint64_t bits = 0;
    static Double of(double value);
    double value() const;
    friend bool operator==(const Double&, const Double&) = default;
};

using ByteArray = std::vector<std::int8_t>;
using IntArray = std::vector<std::int32_t>;
using LongArray = std::vector<std::int64_t>;

struct Value;
struct Entry;

struct Compound {
    std::vector<Entry> entries;

    // The first entry named `key`, or null.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    // The last entry named `key`, or null: where a key is repeated the later one counts, as the
    // game reads it.
    const Value* find_last(std::string_view key) const;
    // How many entries are named `key`.
    std::size_t count(std::string_view key) const;
    // Removes every entry named `key`.
    void erase(std::string_view key);
    // The first entry named `key` takes `value` and later ones are removed; appended when absent.
    void set(std::string_view key, Value value);
    // Appends an entry (duplicates are allowed, as in a file).
    void add(std::string name, Value value);

    friend bool operator==(const Compound&, const Compound&);
};

// A List: its element kind and its elements. Numeric kinds (Byte..Double) use the packed vector
// of their type; every other kind, End included, uses `std::vector<Value>`. The writer refuses a
// List whose items do not match its element kind.
struct List {
    using Items = std::variant<std::vector<Value>, std::vector<std::int8_t>,
                               std::vector<std::int16_t>, std::vector<std::int32_t>,
                               std::vector<std::int64_t>, std::vector<Float>, std::vector<Double>>;
    Kind element = Kind::End;
    Items items;

    // A List of `element` holding `values` (packed when the kind is numeric and every value is of
    // it; otherwise the values are kept as given, and a mismatch is for the writer to refuse).
    static List of(Kind element, std::vector<Value> values);
    // An empty List keeps its declared element kind.
    static List empty_of(Kind element);

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    // The elements when the kind is not numeric; null for a packed List.
    const std::vector<Value>* values() const { return std::get_if<std::vector<Value>>(&items); }
    // The packed elements of type T (std::int8_t ... Double); null when the List is not packed as
    // T.
    template <class T>
    const std::vector<T>* packed() const {
        return std::get_if<std::vector<T>>(&items);
    }
    // Element `index` as a Value (numeric elements are copied out of the packed vector).
    Value at(std::size_t index) const;

    friend bool operator==(const List&, const List&);
};

struct Value {
    // The alternatives follow the tag numbers: index i holds kind i + 1.
    using Data = std::variant<std::int8_t, std::int16_t, std::int32_t, std::int64_t, Float, Double,
                              ByteArray, std::string, List, Compound, IntArray, LongArray>;
    Data data;

    Value() = default;
    template <class T>
        requires std::is_constructible_v<Data, T&&> &&
                 (!std::is_same_v<std::remove_cvref_t<T>, Value>)
    Value(T&& value) : data(std::forward<T>(value)) {}

    Kind kind() const { return static_cast<Kind>(data.index() + 1); }
    template <class T>
    const T* get() const {
        return std::get_if<T>(&data);
    }
    template <class T>
    T* get() {
        return std::get_if<T>(&data);
    }
    // A Byte, Short, Int or Long sign-extended to 64 bits; nothing for other kinds.
    std::optional<std::int64_t> integer() const;
    const std::string* string() const { return get<std::string>(); }
    const Compound* compound() const { return get<Compound>(); }
    const List* list() const { return get<List>(); }

    friend bool operator==(const Value&, const Value&);
};

struct Entry {
    std::string name;
    Value value;
    friend bool operator==(const Entry&, const Entry&) = default;
};

}  // namespace nbt
