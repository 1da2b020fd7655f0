/*
 * Renders system errors and optional texts for debug output, quoting texts through debug_quoted so
 * that quotes and control characters come out escaped.
 */
#include "mossbell/base/error.hpp"

#include <fmt/format.h>

namespace mossbell {

std::string ErrorRender<std::error_code>::debug(const std::error_code& e) {
    return fmt::format("Os {{ code: {}, message: {} }}", e.value(), debug_quoted(e.message()));
}

std::string debug_optional(const std::optional<std::string>& text) {
    return text ? fmt::format("Some({})", debug_quoted(*text)) : "None";
}

}  // namespace mossbell
