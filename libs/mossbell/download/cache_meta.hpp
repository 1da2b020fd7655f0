#pragma once
// The record kept beside a cached download (`name.ext` -> `name.ext.cache`): where the file came
// from, what was stored, and the validators the server sent, so that the next fetch can ask
// whether the file has changed.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "json/error.hpp"
#include "json/hex_bytes.hpp"
#include "json/record.hpp"

namespace mossbell {

struct CacheMeta {
    std::string url;
    std::uint32_t size = 0;
    json::Sha1 sha1;
    std::optional<std::string> etag;
    std::optional<std::string> last_modified;
    friend bool operator==(const CacheMeta&, const CacheMeta&) = default;
};

// A system error on a cache file, with the file it happened on.
struct CacheFileError {
    std::filesystem::path path;
    std::error_code code;
    std::string message() const;  // "i/o error on {path}: {system text}"
};

// The record file of a cached file: its whole name with ".cache" appended.
std::filesystem::path cache_meta_path(const std::filesystem::path& file);

// Compact, every key always and in declaration order, absent validators as null.
std::string cache_meta_text(const CacheMeta& meta);
// The cache-record reader: no path in errors, only white space may follow the object.
json::ReadResult<CacheMeta> read_cache_meta(std::string_view text);

// Writes the record of `file` atomically, but only when the response gave a validator: without
// ETag and Last-Modified there is nothing to ask the server with, and no record is written.
std::expected<void, CacheFileError> store_cache_meta(const std::filesystem::path& file,
                                                     const CacheMeta& meta);

// The record of `file` when it can be used: it reads as a record and `file` still has the
// recorded length and SHA-1. A missing, damaged or stale record is no record. Only a system
// error other than "not found" on the record or on `file` is an error.
std::expected<std::optional<CacheMeta>, CacheFileError> load_cache_meta(
    const std::filesystem::path& file);

// If-None-Match and If-Modified-Since, each only when the record has its validator.
std::vector<std::pair<std::string, std::string>> conditional_headers(const CacheMeta& meta);

}  // namespace mossbell

template <>
struct json::Record<mossbell::CacheMeta> {
    using T = mossbell::CacheMeta;
    static constexpr std::string_view name = "CacheMeta";
    static constexpr auto fields = std::tuple{
        field("url", &T::url, Presence::Required), field("size", &T::size, Presence::Required),
        field("sha1", &T::sha1, Presence::Required), field("etag", &T::etag, Presence::Optional),
        field("last_modified", &T::last_modified, Presence::Optional)};
};
