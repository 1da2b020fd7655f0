/*
 * Builds I/O errors and renders pack errors as text; the path is made valid UTF-8 once, when the
 * error is created, so message() can insert it as it is.
 */
#include "packwiz/state/pack_error.hpp"

#include <fmt/format.h>

#include "json/text_reader.hpp"

namespace packwiz {

namespace {

// Bytes that are not UTF-8 become U+FFFD, so the text can travel as JSON.
std::string display_path(const std::filesystem::path& path) {
    const std::string& raw = path.native();
    if (json::valid_utf8(raw)) return raw;
    std::string out;
    for (std::size_t i = 0; i < raw.size();) {
        auto c = static_cast<unsigned char>(raw[i]);
        // The lead byte gives the length to try: 0xE2 asks for 3. If the bytes run out or do not
        // validate, only one is replaced, so E2 82 at the end of a path becomes two U+FFFD.
        std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (c < 0x80) {
            out += raw[i++];
        } else if (i + len <= raw.size() &&
                   json::valid_utf8(std::string_view(raw).substr(i, len))) {
            out.append(raw, i, len);
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

}  // namespace

PackwizError PackwizError::io(const std::filesystem::path& path, std::error_code code) {
    PackwizError e(Kind::Io, fmt::format("{} (os error {})", code.message(), code.value()));
    e.path_ = display_path(path);
    return e;
}

std::string PackwizError::message() const {
    switch (kind_) {
        case Kind::Io:
            return fmt::format("i/o error on {}: {}", path_, text_);
        case Kind::Cancelled:
            return "the operation was cancelled";
        case Kind::Other:
            return text_;
    }
    return {};
}

}  // namespace packwiz
