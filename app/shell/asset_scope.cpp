#include "app/shell/asset_scope.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/path_text.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace app::shell {

namespace {

namespace fs = std::filesystem;

// The folders of the data folder whose files the page may show.
constexpr std::array<fs::path (*)(const fs::path&), 4> kScopeFolders = {
    &vexora::instances_dir, &vexora::skins_dir, &vexora::screenshot_thumbnails_dir,
    &vexora::image_cache_dir};

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = hex_digit(text[i + 1]), lo = hex_digit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    if (out.find('\0') != std::string::npos) return std::nullopt;
    return out;
}

// Whether `inner` is `outer` itself or lies below it; both lexically normal.
bool is_within(const fs::path& inner, const fs::path& outer) {
    auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return o == outer.end() || (o->empty() && std::next(o) == outer.end());
}

bool in_scope(const fs::path& file, const fs::path& data_dir) {
    return std::any_of(kScopeFolders.begin(), kScopeFolders.end(), [&](auto folder) {
        fs::path root = folder(data_dir).lexically_normal();
        return file != root && is_within(file, root);
    });
}

// The same test on the file that links lead to, against the scope's folders with their own
// links resolved: a link in one of them must not reach the rest of the data folder (the
// account tokens lie there) or beyond.
bool in_resolved_scope(const fs::path& target, const fs::path& data_dir) {
    return std::any_of(kScopeFolders.begin(), kScopeFolders.end(), [&](auto folder) {
        std::error_code error;
        fs::path root = fs::canonical(folder(data_dir), error);
        return !error && target != root && is_within(target, root);
    });
}

}  // namespace

std::expected<fs::path, std::string> asset_file(std::string_view request_path,
                                                const fs::path& data_dir) {
    // The path after the host: "/" and the file's path, usually encoded whole ("%2Fhome%2F...").
    if (request_path.starts_with('/')) request_path.remove_prefix(1);
    auto decoded = percent_decode(request_path);
    if (!decoded) return std::unexpected(std::string("the asset address is not a path"));
    if (!decoded->starts_with('/')) decoded->insert(0, 1, '/');
    fs::path file = platform::path_from_text(*decoded).lexically_normal();
    fs::path root = data_dir.lexically_normal();
    if (!in_scope(file, root)) return std::unexpected("outside the asset scope: " + *decoded);

    std::error_code error;
    fs::path target = fs::canonical(file, error);
    if (error) return std::unexpected("cannot read " + *decoded + ": " + error.message());
    if (!in_resolved_scope(target, root))
        return std::unexpected("leads out of the asset scope: " + *decoded);
    if (!fs::is_regular_file(target, error)) return std::unexpected("not a file: " + *decoded);
    return target;
}

std::string_view content_type_for(const fs::path& file) {
    std::string ext = platform::path_text(file.extension());
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kTypes = {{
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".webp", "image/webp"},
        {".bmp", "image/bmp"},
        {".ico", "image/x-icon"},
        {".svg", "image/svg+xml"},
    }};
    for (const auto& [e, type] : kTypes)
        if (ext == e) return type;
    return "application/octet-stream";
}

}  // namespace app::shell
