#pragma once
// Chat components (the game's rich text in JSON) rendered into text with "§" formatting codes,
// and those codes taken out again.

#include <optional>
#include <string>
#include <string_view>

#include "json/value.hpp"

namespace vexora {

struct ChatStyle {
    std::optional<std::string> colour;  // a one-character code or a "#rrggbb" text
    bool bold = false;
    bool italic = false;
    bool underlined = false;
    bool strikethrough = false;
    bool obfuscated = false;
};

// Appends the component's text: strings as they are, arrays element by element, objects with
// their style's codes before their "text" and then their "extra". Translated, score and
// selector components give nothing.
void chat_component_text(const json::Value& component, const ChatStyle& inherited,
                         std::string& out);

// The text without "§" and the character after each, trimmed of white space.
std::string strip_format_codes(std::string_view text);

}  // namespace vexora
