#pragma once
// The text of an answer, decoded by the character set its Content-Type names.

#include <optional>
#include <string>
#include <string_view>

namespace vexora {

// The "charset" parameter of a Content-Type value (quotes removed), when it names one.
std::optional<std::string> content_type_charset(std::string_view content_type);

// `bytes` as UTF-8: converted from the named character set through iconv; UTF-8 when the
// Content-Type names none or names one iconv does not know. Malformed sequences become
// U+FFFD.
std::string decode_text_body(std::string_view bytes, std::optional<std::string_view> content_type);

}  // namespace vexora
