/*
 * Turns chat components into text with formatting codes by walking the JSON recursively, and
 * strips such codes again. `chat_component_text` chooses by JSON kind and hands objects to
 * `render_object`, which calls it back for the "extra" children. The style goes down by const
 * reference and is copied at each object, so a child's changes never reach its siblings or parent,
 * while all of them append to the same `out`.
 */
#include "vexora-core/server_ping/chat_text.hpp"

#include <array>
#include <utility>

#include "vexora-core/core/text.hpp"

namespace vexora {

namespace {

using Kind = json::Value::Kind;

// Two bytes in UTF-8, so it is compared and skipped as a string and not as one char.
constexpr std::string_view kSection = "\xC2\xA7";  // "§"

// Both spellings of gray map to the same code. The size has to match the rows: a spare element
// would have an empty name and match an empty "color".
constexpr std::array<std::pair<std::string_view, char>, 18> kColours{{
    {"black", '0'},
    {"dark_blue", '1'},
    {"dark_green", '2'},
    {"dark_aqua", '3'},
    {"dark_red", '4'},
    {"dark_purple", '5'},
    {"gold", '6'},
    {"gray", '7'},
    {"grey", '7'},
    {"dark_gray", '8'},
    {"dark_grey", '8'},
    {"blue", '9'},
    {"green", 'a'},
    {"aqua", 'b'},
    {"red", 'c'},
    {"light_purple", 'd'},
    {"yellow", 'e'},
    {"white", 'f'},
}};

// Gives null for a missing member and for one of another kind, so a wrongly typed value is treated
// as absent.
const json::Value* member(const json::Value& object, std::string_view key, Kind kind) {
    const json::Value* found = object.find(key);
    return found != nullptr && found->kind() == kind ? found : nullptr;
}

void apply_colour(const json::Value& object, ChatStyle& style) {
    const json::Value* colour = member(object, "color", Kind::String);
    if (colour == nullptr) return;
    const std::string& name = colour->as_string();
    for (const auto& [known, code] : kColours) {
        if (name == known) {
            style.colour = std::string(1, code);
            return;
        }
    }
    // A seven-byte text such as "#ff8800" is kept whole. Any other unknown name leaves the
    // inherited colour in place.
    if (name.size() == 7 && name.starts_with('#')) style.colour = name;
}

// An explicit false switches off an inherited flag; an absent one keeps it.
void apply_flag(const json::Value& object, std::string_view key, bool& flag) {
    if (const json::Value* value = member(object, key, Kind::Bool)) flag = value->as_bool();
}

// Starts with a reset so nothing carries over from the text before. The colour comes ahead of the
// flags because a colour code in the game clears the styles set before it. Bold red gives
// "§r§c§l".
void append_codes(const ChatStyle& style, std::string& out) {
    out += kSection;
    out += 'r';
    const auto code = [&](std::string_view c) {
        out += kSection;
        out += c;
    };
    if (style.colour) code(*style.colour);
    if (style.bold) code("l");
    if (style.italic) code("o");
    if (style.underlined) code("n");
    if (style.strikethrough) code("m");
    if (style.obfuscated) code("k");
}

void render_object(const json::Value& object, const ChatStyle& inherited, std::string& out) {
    ChatStyle style = inherited;
    apply_colour(object, style);
    apply_flag(object, "bold", style.bold);
    apply_flag(object, "italic", style.italic);
    apply_flag(object, "underlined", style.underlined);
    apply_flag(object, "strikethrough", style.strikethrough);
    apply_flag(object, "obfuscated", style.obfuscated);
    // An object without text writes no codes, but its style still applies to its "extra".
    if (const json::Value* text = member(object, "text", Kind::String);
        text && !text->as_string().empty()) {
        append_codes(style, out);
        out += text->as_string();
    }
    if (const json::Value* extra = member(object, "extra", Kind::Array)) {
        for (const json::Value& element : extra->items()) chat_component_text(element, style, out);
    }
}

}  // namespace

void chat_component_text(const json::Value& component, const ChatStyle& inherited,
                         std::string& out) {
    switch (component.kind()) {
        case Kind::String:
            out += component.as_string();
            break;
        case Kind::Array:
            for (const json::Value& element : component.items())
                chat_component_text(element, inherited, out);
            break;
        case Kind::Object:
            render_object(component, inherited, out);
            break;
        default:
            break;
    }
}

std::string strip_format_codes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i).starts_with(kSection)) {
            i += kSection.size();
            if (i < text.size()) {
                const auto lead = static_cast<unsigned char>(text[i]);
                // Skips the whole character after the sign, its length taken from its UTF-8 lead
                // byte. In "§§a" the second sign is that character and "a" remains. A step beyond
                // the end just ends the loop.
                i += lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            }
            continue;
        }
        out += text[i];
        ++i;
    }
    // Trimmed last, since white space may only come to the edge once the codes are gone: "§r Hi"
    // gives "Hi".
    return std::string(trim_unicode(out));
}

}  // namespace vexora
