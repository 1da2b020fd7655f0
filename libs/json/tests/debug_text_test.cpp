// The debug form of a text, which every message that quotes a text uses.
#include "json/debug_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace json {
namespace {

struct EscapeCase {
    std::string_view text;
    const char* shown;
};

TEST(DebugText, EscapesQuotesControlsAndBrokenUtf8) {
    using namespace std::string_view_literals;
    const EscapeCase cases[] = {
        {"", R"("")"},
        {"plain 1.20.1 'single'", R"("plain 1.20.1 'single'")"},
        {"q\"b\\s", R"("q\"b\\s")"},
        {"a\nb\rc\td", R"("a\nb\rc\td")"},
        {"nul\0end"sv, R"("nul\0end")"},
        {"\x01\x1b\x1f\x7f", R"("\u{1}\u{1b}\u{1f}\u{7f}")"},
        // U+0080 and U+009F are control characters; U+00A0 is not.
        {"\xC2\x80\xC2\x9F\xC2\xA0", "\"\\u{80}\\u{9f}\xC2\xA0\""},
        {"é ✓ 🎮", "\"é ✓ 🎮\""},
        // Bytes that start no valid sequence, one escape each, the rest read on.
        {"\xFF", R"("\xFF")"},
        {"a\x80z", R"("a\x80z")"},
        {"\xC3", R"("\xC3")"},
        {"\xE2\x9C", R"("\xE2\x9C")"},
        {"\xC0\xAF", R"("\xC0\xAF")"},
        {"\xED\xA0\x80", R"("\xED\xA0\x80")"},
        {"\xE2\x9Cz\xC3\xA9", "\"\\xE2\\x9Cz\xC3\xA9\""},
    };
    for (const EscapeCase& c : cases) EXPECT_EQ(debug_quoted(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace json
