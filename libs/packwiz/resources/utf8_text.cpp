#include "packwiz/resources/utf8_text.hpp"

#include "json/text_reader.hpp"

namespace packwiz {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `bytes`, 0 when it is not one.
std::size_t utf8_sequence(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (length > bytes.size()) return 0;
    return json::valid_utf8(bytes.substr(0, length)) ? length : 0;
}

}  // namespace

std::string utf8_replacing(std::string_view bytes) {
    if (json::valid_utf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = utf8_sequence(bytes);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            bytes.remove_prefix(1);
        } else {
            out.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
        }
    }
    return out;
}

}  // namespace packwiz
