#include "modplatform/error/pack_error.hpp"

#include <fmt/format.h>

#include "json/text_reader.hpp"
#include "platform/path_text.hpp"

namespace modplatform {

namespace {

// Bytes that are not UTF-8 become U+FFFD, so the text can travel as JSON.
std::string display_path(const std::filesystem::path& path) {
    const std::string raw = platform::path_text(path);
    if (json::valid_utf8(raw)) return raw;
    std::string out;
    for (std::size_t i = 0; i < raw.size();) {
        auto c = static_cast<unsigned char>(raw[i]);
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

PackwizError PackwizError::parse(std::string path, std::string error) {
    PackwizError e(Kind::Parse, std::move(error));
    e.path_ = std::move(path);
    return e;
}

PackwizError PackwizError::hash_mismatch(std::string path, std::string expected, std::string got) {
    PackwizError e(Kind::HashMismatch, {});
    e.path_ = std::move(path);
    e.expected_ = std::move(expected);
    e.got_ = std::move(got);
    return e;
}

PackwizError PackwizError::io(const std::filesystem::path& path, std::error_code code) {
    PackwizError e(Kind::Io, fmt::format("{} (os error {})", code.message(), code.value()));
    e.path_ = display_path(path);
    return e;
}

std::string PackwizError::message() const {
    switch (kind_) {
        case Kind::Network:
            return "network error: " + text_;
        case Kind::Parse:
            return fmt::format("failed to parse {}: {}", path_, text_);
        case Kind::HashMismatch:
            return fmt::format("hash mismatch for {}: expected {}, got {}", path_, expected_, got_);
        case Kind::UnsupportedMode:
            return fmt::format(
                "unsupported download mode '{}' — only Modrinth and direct URLs are supported",
                text_);
        case Kind::Io:
            return fmt::format("i/o error on {}: {}", path_, text_);
        case Kind::Cancelled:
            return "the operation was cancelled";
        case Kind::Other:
            return text_;
    }
    return {};
}

}  // namespace modplatform
