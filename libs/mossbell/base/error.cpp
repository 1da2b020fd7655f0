#include "mossbell/base/error.hpp"

#include <fmt/format.h>

namespace mossbell {

std::string debug_quoted(std::string_view text) {
    std::string out = "\"";
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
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
                if (c < 0x20 || c == 0x7f) {
                    out += fmt::format("\\u{{{:x}}}", c);
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

std::string ErrorRender<std::error_code>::debug(const std::error_code& e) {
    return fmt::format("Os {{ code: {}, message: {} }}", e.value(), debug_quoted(e.message()));
}

std::string debug_optional(const std::optional<std::string>& text) {
    return text ? fmt::format("Some({})", debug_quoted(*text)) : "None";
}

}  // namespace mossbell
