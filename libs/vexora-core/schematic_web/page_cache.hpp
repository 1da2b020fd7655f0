#pragma once
// The page cache of the scraped sites: one JSON file per request under
// <local data>/vexora/schematic-provider-pages, named by the SHA-256 of the request's key,
// shared between threads and runs through its files alone. Its failures are never reported:
// a file that cannot be read is a miss, a write that fails leaves the cache as it was.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "json/record.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

struct CachedPage {
    std::uint64_t fetched_at = 0;  // seconds since 1970 (0 for a clock set earlier)
    std::string body;              // the page's text as received
    friend bool operator==(const CachedPage&, const CachedPage&) = default;
};

// "GET {url}" and "POST {url} {form body}".
std::string page_key_get(std::string_view url);
std::string page_key_post(std::string_view url, std::string_view body);

// <local data>/vexora/schematic-provider-pages/<sha256 of key>.json; none without a local
// data folder, which turns the cache off.
std::optional<std::filesystem::path> cached_page_path(std::string_view key);

std::optional<CachedPage> read_cached_page(std::string_view key);

// Stores the body with the current time, through a uniquely named temporary file, so two
// writers of one key never mix their bytes and the old copy stays until the rename.
void write_cached_page(std::string_view key, std::string_view body);

// Seconds since 1970, none when the clock reads earlier.
std::optional<std::uint64_t> unix_seconds_now();

// Younger than `max_age_seconds`: a page from the future is of age 0; with the clock before
// 1970 every page is fresh.
bool is_fresh(const CachedPage& page, std::uint64_t max_age_seconds,
              std::optional<std::uint64_t> now = unix_seconds_now());

// A page of a scraped site by a GET of `url` as given: the cached body when it is fresh,
// else the network through the direct-fallback client (decoded by its charset and cached),
// else a stale cached body when the network fails. Remote with the client's text, or
// "{url} -> {status}", when it fails without any cached copy.
CoreResult<std::string> fetch_provider_page(const std::string& url, std::uint64_t max_age_seconds);

}  // namespace vexora

template <>
struct json::Record<vexora::CachedPage> {
    using T = vexora::CachedPage;
    static constexpr std::string_view name = "CachedPage";
    static constexpr auto fields =
        std::tuple{field("fetched_at", &T::fetched_at, Presence::Required),
                   field("body", &T::body, Presence::Required)};
};
