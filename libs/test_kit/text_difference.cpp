/*
 * Describes where two texts part, for a failed test's message: empty when they are equal,
 * otherwise both sizes, the first differing offset and a short excerpt of each from there.
 */
#include "test_kit/text_difference.hpp"

#include <algorithm>
#include <cstdio>

namespace test_kit {
namespace {

constexpr std::size_t kShown = 24;

// Up to kShown bytes from `at`, printable ASCII as it is and the rest as \xNN.
std::string excerpt(std::string_view text, std::size_t at) {
    std::string out = "\"";
    for (char c : text.substr(at, kShown)) {
        const auto byte = static_cast<unsigned char>(c);
        // Quotes and backslashes are escaped too, so the closing quote and each \x in the excerpt
        // can be told from the text's own.
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            out += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    out += text.size() > at + kShown ? "\"..." : "\"";
    return out;
}

}  // namespace

std::string difference(std::string_view actual, std::string_view expected) {
    if (actual == expected) return {};
    // Stops at the end of the shorter text: "abc" against "abcd" differs at offset 3, where the
    // first excerpt is empty.
    const auto [a, e] = std::ranges::mismatch(actual, expected);
    const auto at = static_cast<std::size_t>(a - actual.begin());
    (void)e;
    return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size()) +
           ", first difference at offset " + std::to_string(at) + ": " + excerpt(actual, at) +
           " where " + excerpt(expected, at) + " was expected";
}

}  // namespace test_kit
