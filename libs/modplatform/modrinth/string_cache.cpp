/*
 * Keeps single strings in the same cache folder as the other entries, stored as JSON strings so
 * that quotes and line breaks survive the round trip.
 */
#include "json/codec.hpp"
#include "modplatform/client/answer_cache.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"

namespace modplatform {

std::optional<std::string> modrinth_cache_read_string(const std::filesystem::path& cache_dir,
                                                      std::string_view key) {
    auto entry = read_cache_entry(cache_dir, key, kModrinthCacheSuffix);
    if (!entry) return std::nullopt;
    // An entry holding something other than one JSON string, such as 12 or an object, reads as
    // absent.
    auto text = json::read_text<std::string>(*entry);
    if (!text) return std::nullopt;
    return std::move(*text);
}

void modrinth_cache_write_string(const std::filesystem::path& cache_dir, std::string_view key,
                                 std::string_view text) {
    write_cache_entry(cache_dir, key, kModrinthCacheSuffix,
                      json::to_text(std::string(text), json::Layout::Compact));
}

}  // namespace modplatform
