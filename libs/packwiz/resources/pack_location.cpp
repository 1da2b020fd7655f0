#include "packwiz/resources/pack_location.hpp"

#include "platform/path_text.hpp"
#include "platform/url_encoding.hpp"
#include "utf8/utf8_text.hpp"

namespace packwiz {

namespace {

constexpr std::string_view kFileScheme = "file://";

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
            hex_value(text[i + 2]) >= 0) {
            out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

bool is_file_location(std::string_view location) { return file_url_to_path(location).has_value(); }

std::optional<std::filesystem::path> file_url_to_path(std::string_view location) {
    if (!location.starts_with(kFileScheme)) return std::nullopt;
    std::string_view rest = location.substr(kFileScheme.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return std::nullopt;
    std::string path = utf8::lossy(percent_decode(rest.substr(slash)));
    if (path.find('\0') != std::string::npos) return std::nullopt;
    return platform::path_from_text(path);
}

std::string url_base_dir(std::string_view location) {
    const std::size_t slash = location.rfind('/');
    if (slash == std::string_view::npos) return {};
    return std::string(location.substr(0, slash + 1));
}

std::string join_pack_url(std::string_view base, std::string_view relative) {
    std::string out(base);
    for (;;) {
        const std::size_t slash = relative.find('/');
        const std::string_view segment = relative.substr(0, slash);
        // "." and ".." hold only kept bytes; what a pack path names is checked where it is used.
        out += platform::encode_path_segment(segment).value_or(std::string(segment));
        if (slash == std::string_view::npos) break;
        out += '/';
        relative.remove_prefix(slash + 1);
    }
    return out;
}

std::string resolve_relative_url(std::string_view base, std::string_view relative) {
    const std::size_t slash = base.rfind('/');
    if (slash == std::string_view::npos) return std::string(relative);
    std::string out(base.substr(0, slash + 1));
    out.append(relative);
    return out;
}

std::string first_path_segment(std::string_view path) {
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) return {};
    return std::string(path.substr(0, slash));
}

}  // namespace packwiz
