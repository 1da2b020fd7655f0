#include "json/debug_text.hpp"

#include <fmt/format.h>

#include <cstdint>

#include "json/text_reader.hpp"

namespace json {

namespace {

// The length the lead byte announces; validity is checked on the whole sequence.
std::size_t announced_length(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

std::uint32_t decode(std::string_view sequence) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(sequence[k]); };
    std::uint32_t cp = byte(0) & (sequence.size() == 2 ? 0x1F : sequence.size() == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < sequence.size(); ++k) cp = (cp << 6) | (byte(k) & 0x3F);
    return cp;
}

bool is_control(std::uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

}  // namespace

std::string debug_quoted(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t len = announced_length(c);
            const std::string_view sequence = text.substr(i, len);
            if (sequence.size() < len || !valid_utf8(sequence)) {
                out += fmt::format("\\x{:02X}", c);
                ++i;
                continue;
            }
            const std::uint32_t cp = decode(sequence);
            if (is_control(cp))
                out += fmt::format("\\u{{{:x}}}", cp);
            else
                out.append(sequence);
            i += len;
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
