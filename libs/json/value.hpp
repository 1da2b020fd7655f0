#pragma once
// A JSON value held whole: the buffered values of tagged records and the parsed arguments that
// the front end sends. Objects keep document order and repeated keys unless they come from one
// of the two parsers below, which sort them by key bytes.
//
// A value is 16 bytes: its kind and one word. Strings live on the heap; an array or object is one
// heap block (a small header and its entries), and an empty one allocates nothing, so a buffered
// value costs memory in proportion to its text even when it nests deeply. Copying, comparing and
// destroying are iterative (destroying allocates nothing), so deep values cannot overflow the
// stack.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "json/error.hpp"
#include "json/found.hpp"

namespace json {

struct Member;

class Value {
public:
    enum class Kind : std::uint8_t {
        Null,
        Bool,
        Unsigned,
        Signed,
        BigInt,
        Float,
        String,
        Array,
        Object
    };

    Value() noexcept : kind_(Kind::Null), u_(0) {}
    ~Value();
    Value(const Value& other);
    Value& operator=(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(Value&& other) noexcept;

    static Value of_bool(bool b);
    static Value of_unsigned(std::uint64_t u);
    static Value of_signed(std::int64_t i);   // negative integers
    static Value of_big(std::string digits);  // integers beyond 64 bits, digits with their sign
    static Value of_float(double f);
    static Value of_string(std::string s);
    static Value array();
    static Value object();

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::Null; }
    // Each answers its kind's data, or false / 0 / "" for a value of another kind.
    bool as_bool() const { return kind_ == Kind::Bool && b_; }
    std::uint64_t as_unsigned() const { return kind_ == Kind::Unsigned ? u_ : 0; }
    std::int64_t as_signed() const { return kind_ == Kind::Signed ? i_ : 0; }
    double as_float() const { return kind_ == Kind::Float ? f_ : 0; }
    const std::string& as_string() const;  // also a big integer's digits
    // An array's elements, an object's members; empty for any other kind.
    std::span<const Value> items() const;
    std::span<Value> items();
    std::span<const Member> members() const;
    std::span<Member> members();

    // Building: an element at the end of an array, a member at the end of an object (the value
    // becomes one when it is null). Both answer the value just placed, which stays where it is
    // until the next entry is added. They throw std::bad_alloc like any container.
    Value& append(Value element);
    Value& append(std::string key, Value value);
    // Keeps the first `n` entries of an array or object.
    void truncate(std::size_t n) noexcept;

    // The member of that key, the last one if repeated, or nullptr.
    const Value* find(std::string_view key) const;

    Found found() const;

    friend bool operator==(const Value& a, const Value& b);

private:
    friend struct Blocks;

    bool container() const { return kind_ == Kind::Array || kind_ == Kind::Object; }
    void release() noexcept;  // frees what the value owns; it is left null
    void reserve(std::size_t n);
    void copy_from(const Value& src, void* work);

    Kind kind_;
    union {
        bool b_;
        std::uint64_t u_;
        std::int64_t i_;
        double f_;
        std::string* s_;  // String, BigInt
        void* block_;     // Array, Object: their entries, or nullptr while there are none
    };
};

struct Member {
    std::string key;
    Value value;
    friend bool operator==(const Member&, const Member&) = default;
};

// Where a value came from decides a few messages and the key order (see the readers).
enum class Origin { Parsed, Buffered };

// Parses a whole document (only white space may follow) as a loose value: objects sorted by
// key, the last of a repeated key kept, at most 127 levels of nesting.
ReadResult<Value> parse_value(std::string_view text);
// The same for the front end's calls, but a repeated key stays, after the earlier one: the
// record readers refuse it ("duplicate field `{}`") as they do in a file, and find() answers
// the last.
ReadResult<Value> parse_arguments(std::string_view text);
// The first key an object of parse_arguments holds more than once (its repeats sit side by
// side there), for refusing a message whose own keys repeat as the record readers refuse them
// inside it. Null when none repeats or the value is not an object.
const std::string* repeated_key(const Value& object);

// Compact JSON text of a value, keys in the value's own order.
std::string to_compact(const Value& v);

}  // namespace json
