#pragma once
// What a reader found where it expected something else, and the record messages built on it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace json {

struct Found {
    enum class Kind { Null, Bool, Unsigned, Signed, BigInt, Float, String, Seq, Map };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::uint64_t u = 0;
    std::int64_t i = 0;
    double f = 0;
    std::string text;  // a string's text, or a big integer's digits with its sign

    static Found null() { return {}; }
    static Found of_bool(bool b) { return {Kind::Bool, b, 0, 0, 0, {}}; }
    static Found of_unsigned(std::uint64_t v) { return {Kind::Unsigned, false, v, 0, 0, {}}; }
    static Found of_signed(std::int64_t v) { return {Kind::Signed, false, 0, v, 0, {}}; }
    static Found of_big(std::string digits) {
        return {Kind::BigInt, false, 0, 0, 0, std::move(digits)};
    }
    static Found of_float(double v) { return {Kind::Float, false, 0, 0, v, {}}; }
    static Found of_string(std::string s) { return {Kind::String, false, 0, 0, 0, std::move(s)}; }
    static Found seq() { return {Kind::Seq, false, 0, 0, 0, {}}; }
    static Found map() { return {Kind::Map, false, 0, 0, 0, {}}; }

    // "null", "boolean `true`", "integer `-1`", "floating point `1.5`", "string \"x\"", "sequence",
    // "map"
    std::string describe() const;
};

// The shortest decimal that reads back as the same double, written out without an exponent,
// with ".0" after a whole number: 4096 -> "4096.0", 1e23 -> "100000000000000000000000.0".
std::string format_float(double v);

// "`a`", "`a` or `b`", "one of `a`, `b`, `c`"
std::string variant_list(std::span<const std::string_view> names);

namespace msg {
std::string invalid_type(const Found& found, std::string_view expected);
std::string invalid_value(const Found& found, std::string_view expected);
std::string invalid_length(std::size_t len, std::string_view expected);
std::string missing_field(std::string_view key);
std::string duplicate_field(std::string_view key);
std::string unknown_variant(std::string_view name, std::span<const std::string_view> names);
// "struct X with N elements" / "struct X with 1 element"
std::string with_elements(std::string_view what, std::size_t n);
// "N elements in sequence" / "1 element in sequence"
std::string elements_in_sequence(std::size_t n);
}  // namespace msg

}  // namespace json
