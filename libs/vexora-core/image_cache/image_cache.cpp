/*
 * Keeps local copies of images under names computed from the source text alone. cache_image works
 * out the name, answers at once when the file there is fresh, and otherwise fetches the bytes from
 * the web or from below the local root and puts them in place. Storing and lookup share the same
 * naming function, so no index is needed to find a copy again.
 */
#include "vexora-core/image_cache/image_cache.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include "modplatform/client/hash_hex.hpp"
#include "modplatform/client/http_client.hpp"
#include "platform/atomic_file.hpp"
#include "platform/http_client.hpp"
#include "platform/path_text.hpp"
#include "platform/staged_file.hpp"

namespace vexora {

namespace fs = std::filesystem;

namespace {

bool is_web(std::string_view source) {
    return source.starts_with("http://") || source.starts_with("https://");
}

// The final name of the text before its first '?' or '#', split at '/' and '\'.
std::string_view final_name(std::string_view source) {
    source = source.substr(0, source.find_first_of("?#"));
    std::string_view last;
    // Empty and "." segments are passed over: "/a/b.GIF/./" yields "", "a", "b.GIF", "." in turn
    // and the answer stays "b.GIF".
    while (!source.empty()) {
        auto cut = source.find_first_of("/\\");
        std::string_view segment = source.substr(0, cut);
        if (!segment.empty() && segment != ".") last = segment;
        source = cut == std::string_view::npos ? std::string_view{} : source.substr(cut + 1);
    }
    return last == ".." ? std::string_view{} : last;
}

std::string extension_of(std::string_view source) {
    std::string_view name = final_name(source);
    auto dot = name.rfind('.');
    // A leading dot starts a hidden name, not an extension, so ".png" gives "img".
    if (dot == std::string_view::npos || dot == 0) return "img";
    std::string ext(name.substr(dot + 1));
    std::ranges::transform(ext, ext.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    if (ext == "jpeg") return "jpg";
    static constexpr std::array<std::string_view, 7> kept{"png", "jpg", "gif", "bmp",
                                                          "ico", "svg", "webp"};
    return std::ranges::find(kept, ext) != kept.end() ? ext : "img";
}

bool is_fresh(const fs::path& file) {
    std::error_code ec;
    auto written = fs::last_write_time(file, ec);
    if (ec) return false;
    auto now = fs::file_time_type::clock::now();
    // A write time in the future is not fresh; otherwise a wrong clock could keep a copy in use
    // far longer than a day.
    return written <= now && now - written < std::chrono::seconds(86'400);
}

bool inside(const fs::path& file, const fs::path& root) {
    // Compares whole path components, so /t/data does not contain /t/data-other/x.png although the
    // text begins alike. Both paths must already be canonical.
    auto [r, f] = std::ranges::mismatch(root, file);
    return r == root.end();
}

std::optional<std::string> fetch_web(std::string_view source) {
    platform::HttpRequest request;
    request.url = std::string(source);
    // Held as the bytes arrive: a stated length over the limit ends the fetch at its first
    // bytes, an unstated one at the first byte too many.
    request.body_limit = kImageSizeLimit;
    auto reply = modplatform::image_http_client().send(request);
    if (!reply || reply->status < 200 || reply->status > 299) return std::nullopt;
    return std::move(reply->body);
}

std::optional<std::string> fetch_local(std::string_view source, const fs::path& local_root) {
    std::error_code ec;
    // canonical resolves links and ".." before the comparison with the root, and fails for a path
    // that does not exist.
    fs::path file = fs::canonical(platform::path_from_text(source), ec);
    if (ec) return std::nullopt;
    fs::path root = fs::canonical(local_root, ec);
    if (ec || !inside(file, root)) return std::nullopt;
    auto size = fs::file_size(file, ec);
    if (ec || size > kImageSizeLimit) return std::nullopt;
    auto bytes = platform::read_file(file);
    // The size is checked again because the file may have grown since file_size looked at it.
    if (!bytes || bytes->size() > kImageSizeLimit) return std::nullopt;
    return std::move(*bytes);
}

}  // namespace

fs::path image_cache_file_name(const fs::path& cache_dir, std::string_view source) {
    // The hash covers the whole source, query included, while the extension comes from the final
    // name only.
    return cache_dir / platform::path_from_text(modplatform::hash_hex("sha1", source) + "." +
                                                extension_of(source));
}

std::optional<fs::path> cached_image_path(const fs::path& cache_dir, std::string_view source) {
    fs::path file = image_cache_file_name(cache_dir, source);
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    return file;
}

std::optional<std::string> fetch_image_bytes(std::string_view source, const fs::path& local_root) {
    return is_web(source) ? fetch_web(source) : fetch_local(source, local_root);
}

std::optional<fs::path> cache_image(const fs::path& cache_dir, std::string_view source,
                                    const fs::path& local_root) {
    fs::path file = image_cache_file_name(cache_dir, source);
    if (is_fresh(file)) return file;
    auto bytes = fetch_image_bytes(source, local_root);
    // An empty body counts as a failure. Leaving before the folder is created and the file
    // replaced keeps a stale copy as it was.
    if (!bytes || bytes->empty()) return std::nullopt;
    std::error_code ec;
    fs::create_directories(cache_dir, ec);
    if (ec) return std::nullopt;
    platform::AtomicOptions options;
    options.temp_name = platform::staged_name(file);
    if (!platform::atomic_replace(file, *bytes, options)) return std::nullopt;
    return file;
}

}  // namespace vexora
