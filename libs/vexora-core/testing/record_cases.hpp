#pragma once
// Reading a record from text and from a parsed value, answered as its compact form or the
// reader's message, so one table row can hold both.

#include <string>
#include <string_view>

#include "json/codec.hpp"
#include "json/value.hpp"

namespace vexora::testing {

template <class T>
std::string via_text(std::string_view input) {
    auto r = json::read_text<T>(input);
    return r ? json::to_text(*r, json::Layout::Compact) : r.error().to_string();
}

template <class T>
std::string via_value(std::string_view input) {
    auto v = json::parse_value(input);
    if (!v) return "unparsable: " + v.error().to_string();
    auto r = json::read_value<T>(*v);
    return r ? json::to_text(*r, json::Layout::Compact) : r.error().to_string();
}

// One input with what the text reader and the value reader answer. `value` null: the same as
// `text` without its position.
struct Case {
    const char* input;
    const char* text;
    const char* value = nullptr;
};

inline std::string without_position(std::string s) {
    auto at = s.rfind(" at line ");
    return at == std::string::npos ? s : s.substr(0, at);
}

template <class T, std::size_t N>
void check_cases(const Case (&cases)[N]) {
    for (const Case& c : cases) {
        EXPECT_EQ(via_text<T>(c.input), c.text) << "text: " << c.input;
        std::string want = c.value ? c.value : without_position(c.text);
        EXPECT_EQ(via_value<T>(c.input), want) << "value: " << c.input;
    }
}

}  // namespace vexora::testing
