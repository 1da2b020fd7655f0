/*
 * Puts a text in double quotes and escapes what would not show clearly, going byte by byte through
 * ASCII and sequence by sequence above it, with utf8::sequence_at deciding what is valid.
 */
#include "json/debug_text.hpp"

#include <fmt/format.h>

#include <cstdint>

#include "utf8/utf8_text.hpp"

namespace json {

namespace {

bool is_control(std::uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

}  // namespace

std::string debug_quoted(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const utf8::Sequence sequence = utf8::sequence_at(text, i);
            if (!sequence.well_formed) {
                // Only this one byte is consumed, so reading resumes right after it and a valid
                // character behind a stray byte is still shown as itself.
                out += fmt::format("\\x{:02X}", c);
                ++i;
                continue;
            }
            const auto cp = static_cast<std::uint32_t>(sequence.code_point);
            if (is_control(cp))
                out += fmt::format("\\u{{{:x}}}", cp);
            else
                out.append(text.substr(i, sequence.length));
            i += sequence.length;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                if (is_control(c))
                    out += fmt::format("\\u{{{:x}}}", c);
                else
                    out += static_cast<char>(c);
        }
        ++i;
    }
    return out + "\"";
}

}  // namespace json
