/*
 * Keeps fetched pages as JSON files and finds them again by request key. A lookup turns the key
 * into a path, reads the file and decodes it; a store takes the same path and replaces the file in
 * one step. Pages are fetched by a routine that joins the two: it answers from a fresh copy, else
 * from the network, else from whatever copy is left, however old.
 */
#include "vexora-core/schematic_web/page_cache.hpp"

#include <fmt/format.h>

#include <chrono>
#include <system_error>

#include "json/codec.hpp"
#include "modplatform/client/hash_hex.hpp"
#include "platform/atomic_file.hpp"
#include "platform/http_status.hpp"
#include "platform/known_folders.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/schematic_web/cache_client.hpp"
#include "vexora-core/schematic_web/text_charset.hpp"

namespace vexora {

std::string page_key_get(std::string_view url) { return fmt::format("GET {}", url); }

// The form body is part of the key, so two searches posted to one address get separate files.
std::string page_key_post(std::string_view url, std::string_view body) {
    return fmt::format("POST {} {}", url, body);
}

std::optional<std::filesystem::path> cached_page_path(std::string_view key) {
    auto local = platform::local_data_dir();
    if (!local) return std::nullopt;
    // A key holds slashes and often a question mark, which cannot stand in a file name; the hash
    // gives a plain name of fixed length.
    return *local / "vexora" / "schematic-provider-pages" /
           platform::path_from_text(modplatform::hash_hex("sha256", key) + ".json");
}

std::optional<CachedPage> read_cached_page(std::string_view key) {
    auto path = cached_page_path(key);
    if (!path) return std::nullopt;
    auto text = platform::read_file(*path);
    if (!text) return std::nullopt;
    auto page = json::read_text<CachedPage>(*text);
    if (!page) return std::nullopt;
    return std::move(*page);
}

void write_cached_page(std::string_view key, std::string_view body) {
    auto path = cached_page_path(key);
    if (!path) return;
    std::error_code ec;
    std::filesystem::create_directories(path->parent_path(), ec);
    if (ec) return;
    const CachedPage page{unix_seconds_now().value_or(0), std::string(body)};
    // Losing a cached page costs a fetch, so no sync; readers still see old or new only.
    platform::AtomicOptions options;
    options.durable = false;
    (void)platform::atomic_replace(*path, json::to_text(page, json::Layout::Compact), options);
}

std::optional<std::uint64_t> unix_seconds_now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // Checked before the cast, since a negative count turned unsigned would read as a time far in
    // the future.
    if (since.count() < 0) return std::nullopt;
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

bool is_fresh(const CachedPage& page, std::uint64_t max_age_seconds,
              std::optional<std::uint64_t> now) {
    if (!now) return true;
    // The comparison keeps the unsigned subtraction from wrapping. With a limit of 300, a page
    // fetched at 1000 is fresh at 1299 and stale at 1300.
    const std::uint64_t age = *now > page.fetched_at ? *now - page.fetched_at : 0;
    return age < max_age_seconds;
}

CoreResult<std::string> fetch_provider_page(const std::string& url, std::uint64_t max_age_seconds) {
    const std::string key = page_key_get(url);
    // Read once and kept, because the same copy serves as the fallback after a failed fetch.
    const std::optional<CachedPage> cached = read_cached_page(key);
    if (cached && is_fresh(*cached, max_age_seconds)) return cached->body;

    const auto fetched = [&]() -> std::expected<std::string, std::string> {
        const platform::HttpClient client = build_direct_fallback_client();
        platform::HttpRequest request;
        request.url = url;
        request.headers = {{"Accept", "text/html,application/xhtml+xml"}};
        auto response = send_capped(client, request, url);
        if (!response) return std::unexpected(std::move(response.error().message));
        // A refused request counts as a failure, so its error page never replaces a good copy in
        // the cache.
        if (!platform::is_success_status(response->status))
            return std::unexpected(
                fmt::format("{} -> {}", url, platform::status_text(response->status)));
        // Decoded before it is stored, so a later hit gives the same text as this fetch.
        return decode_text_body(response->body, response->header("Content-Type"));
    }();
    if (fetched) {
        write_cached_page(key, *fetched);
        return *fetched;
    }
    if (cached) return cached->body;
    return std::unexpected(CoreError::remote(fetched.error()));
}

}  // namespace vexora
