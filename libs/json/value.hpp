#pragma once
// A JSON value held whole: the buffered values of tagged records and the parsed arguments that
// the front end sends. Objects keep document order and repeated keys unless they come from the
// argument parser, which sorts them by key bytes and keeps the last of a repeated key.
// Copying and destroying are iterative, so arbitrarily deep values cannot overflow the stack.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json/error.hpp"
#include "json/found.hpp"

namespace json {

struct Member;

class Value {
public:
    enum class Kind : std::uint8_t { Null, Bool, Unsigned, Signed, BigInt, Float, String, Array, Object };

    Value() = default;
    ~Value();
    Value(const Value& other);
    Value& operator=(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(Value&& other) noexcept;

    static Value of_bool(bool b);
    static Value of_unsigned(std::uint64_t u);
    static Value of_signed(std::int64_t i);  // negative integers
    static Value of_big(std::string digits);  // integers beyond 64 bits, digits with their sign
    static Value of_float(double f);
    static Value of_string(std::string s);
    static Value array();
    static Value object();

    Kind kind() const { return kind_; }
    bool is_null() const { return kind_ == Kind::Null; }
    bool as_bool() const { return b_; }
    std::uint64_t as_unsigned() const { return u_; }
    std::int64_t as_signed() const { return i_; }
    double as_float() const { return f_; }
    const std::string& as_string() const { return s_; }  // also a big integer's digits
    const std::vector<Value>& items() const { return items_; }
    std::vector<Value>& items() { return items_; }
    const std::vector<Member>& members() const { return members_; }
    std::vector<Member>& members() { return members_; }

    // The member of that key, the last one if repeated, or nullptr.
    const Value* find(std::string_view key) const;

    Found found() const;

    friend bool operator==(const Value& a, const Value& b);

private:
    void release_children() noexcept;

    Kind kind_ = Kind::Null;
    bool b_ = false;
    std::uint64_t u_ = 0;
    std::int64_t i_ = 0;
    double f_ = 0;
    std::string s_;
    std::vector<Value> items_;
    std::vector<Member> members_;
};

struct Member {
    std::string key;
    Value value;
    friend bool operator==(const Member&, const Member&) = default;
};

// Where a value came from decides a few messages and the key order (see the readers).
enum class Origin { Parsed, Buffered };

// Parses a whole document (only white space may follow) for the front end's arguments:
// objects sorted by key, the last of a repeated key kept, at most 127 levels of nesting.
ReadResult<Value> parse_value(std::string_view text);

// Compact JSON text of a value, keys in the value's own order.
std::string to_compact(const Value& v);

}  // namespace json
