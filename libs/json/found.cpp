/*
 * Words the messages for values that do not fit a record. Found::describe names the value that was
 * met and variant_list the names that were allowed, and the msg functions set these into fixed
 * sentences. String values pass through debug_quoted and floating point values through
 * format_float on the way. No state is shared, and each function returns its text as a new string.
 */
#include "json/found.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "json/debug_text.hpp"

namespace json {

std::string format_float(double v) {
    // NaN and the infinities have to leave here, because the code below needs digits and an
    // exponent.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char buf[64];
    // Without a precision to_chars writes the shortest digits that read back exactly, which fit
    // easily in 64 characters.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    std::string out;
    // The sign is set aside so that only digits are moved around below; negative zero keeps it and
    // becomes "-0.0".
    if (!sci.empty() && sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    auto e = sci.find('e');
    std::string_view mant = sci.substr(0, e);
    int exp = std::atoi(std::string(sci.substr(e + 1)).c_str());
    std::string digits;
    for (char c : mant)
        if (c != '.') digits += c;
    // digits d0 d1 d2 ... with the point after d0, shifted by exp
    int point = 1 + exp;  // number of digits before the decimal point
    std::string intpart, frac;
    // The point is before all digits, after them or among them. 0.05 is 5e-02, so point is -1 and
    // one zero goes before the 5; 1e23 has point 24 and gets 23 zeros after its 1; 12.5 has digits
    // 125 and point 2.
    if (point <= 0) {
        intpart = "0";
        frac = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        intpart = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        intpart = digits.substr(0, static_cast<std::size_t>(point));
        frac = digits.substr(static_cast<std::size_t>(point));
    }
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    out += intpart;
    out += '.';
    out += frac.empty() ? "0" : frac;
    return out;
}

// Reads just the member that kind selects; the others hold their defaults when a Found comes from
// its factory functions.
std::string Found::describe() const {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return fmt::format("boolean `{}`", boolean ? "true" : "false");
        case Kind::Unsigned:
            return fmt::format("integer `{}`", u);
        case Kind::Signed:
            return fmt::format("integer `{}`", i);
        case Kind::BigInt:
            return fmt::format("integer `{}`", text);
        case Kind::Float:
            return fmt::format("floating point `{}`", format_float(f));
        case Kind::String:
            return "string " + debug_quoted(text);
        case Kind::Seq:
            return "sequence";
        case Kind::Map:
            return "map";
    }
    return {};
}

std::string variant_list(std::span<const std::string_view> names) {
    if (names.empty()) return "there are no variants";
    if (names.size() == 1) return fmt::format("`{}`", names[0]);
    if (names.size() == 2) return fmt::format("`{}` or `{}`", names[0], names[1]);
    std::string out = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += ", ";
        out += fmt::format("`{}`", names[i]);
    }
    return out;
}

namespace msg {
std::string invalid_type(const Found& found, std::string_view expected) {
    return fmt::format("invalid type: {}, expected {}", found.describe(), expected);
}
std::string invalid_value(const Found& found, std::string_view expected) {
    return fmt::format("invalid value: {}, expected {}", found.describe(), expected);
}
std::string invalid_length(std::size_t len, std::string_view expected) {
    return fmt::format("invalid length {}, expected {}", len, expected);
}
std::string missing_field(std::string_view key) { return fmt::format("missing field `{}`", key); }
std::string duplicate_field(std::string_view key) {
    return fmt::format("duplicate field `{}`", key);
}
std::string unknown_variant(std::string_view name, std::span<const std::string_view> names) {
    return fmt::format("unknown variant `{}`, expected {}", name, variant_list(names));
}
// Only a count of exactly one takes the singular, so zero reads "with 0 elements".
std::string with_elements(std::string_view what, std::size_t n) {
    return fmt::format("{} with {} element{}", what, n, n == 1 ? "" : "s");
}
std::string elements_in_sequence(std::size_t n) {
    return fmt::format("{} element{} in sequence", n, n == 1 ? "" : "s");
}
}  // namespace msg

}  // namespace json
