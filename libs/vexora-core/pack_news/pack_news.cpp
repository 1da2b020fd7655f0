/*
 * Turns an instance id into the news post or the player count that its pack publishes. Both entry
 * points load the instance from the data folder, refuse a missing or blank address before making a
 * request, and pass the rest to one helper that does the GET and decodes the JSON body. The player
 * count has a second route: an address without a web scheme is pinged, and the ping's result is
 * reshaped into the same record. Failures travel as plain text.
 */
#include "vexora-core/pack_news/pack_news.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "json/codec.hpp"
#include "json/reader_kind.hpp"
#include "platform/browser_client.hpp"
#include "platform/endpoints.hpp"
#include "platform/http_status.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/server_ping/server_ping.hpp"

namespace vexora {

namespace {

std::string remote_failure(std::string text) {
    return CoreError::remote(std::move(text)).message();
}

// GET with Accept "application/json"; the body must be one T with only white space around it.
template <class T>
std::expected<T, std::string> fetch_record(const std::string& url) {
    const platform::HttpClient client = platform::browser_http_client();
    auto response = client.send(
        {.method = "GET", .url = url, .headers = {{"Accept", "application/json"}}, .body = {}});
    if (!response) return std::unexpected(remote_failure(response.error().message));
    // The status is judged before the body is decoded, so an error page that happens to be valid
    // JSON is not returned as a record.
    if (response->status < 200 || response->status > 299)
        return std::unexpected(
            remote_failure(fmt::format("{} -> {}", url, platform::status_text(response->status))));
    auto record = json::read_text<T>(response->body, json::text_options(json::ReaderKind::Body));
    if (!record)
        return std::unexpected(
            remote_failure(fmt::format("decode {}: {}", url, record.error().to_string())));
    return std::move(*record);
}

bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix) {
    // std::equal reads prefix.size() characters from `text`, so a shorter text must leave here.
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char c) {
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        return p == lower;
    });
}

bool is_web_address(std::string_view address) {
    return starts_with_ignoring_ascii_case(address, "http://") ||
           starts_with_ignoring_ascii_case(address, "https://");
}

// The ping's signed counts in the record's range: below zero as 0, beyond it as its maximum.
std::uint32_t player_number(std::int64_t count) {
    // Held as a signed 64-bit value so that the clamp compares without wrapping; after it the cast
    // loses nothing.
    constexpr std::int64_t kMax = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(count, 0, kMax));
}

std::expected<PlayerCount, std::string> ping_player_count(const platform::Endpoints& endpoints,
                                                          const std::string& address) {
    const ServerStatus status = ping_game_server(address, endpoints.doh);
    if (!status.online) {
        if (status.error && !status.error->empty())
            return std::unexpected(remote_failure(*status.error));
        return std::unexpected(remote_failure(fmt::format("could not reach {}", address)));
    }
    PlayerCount count;
    // A ping yields one pair of counts, so `queue` and `timestamp` keep their defaults.
    count.main = {.online = true,
                  .players_online = player_number(status.players_online),
                  .players_max = player_number(status.players_max)};
    return count;
}

}  // namespace

std::expected<NewsItem, std::string> fetch_news_feed(const CoreContext& core,
                                                     std::string_view instance_id) {
    auto instance = load_instance(core.data_dir, instance_id);
    if (!instance) return std::unexpected(instance.error().message());
    const std::optional<std::string>& url = instance->news_url;
    if (!url || is_blank(*url))
        return std::unexpected(std::string("This instance has no news feed"));
    return fetch_record<NewsItem>(*url);
}

std::expected<PlayerCount, std::string> fetch_player_count(const CoreContext& core,
                                                           const platform::Endpoints& endpoints,
                                                           std::string_view instance_id) {
    auto instance = load_instance(core.data_dir, instance_id);
    if (!instance) return std::unexpected(instance.error().message());
    const std::optional<std::string>& url = instance->playercount_url;
    if (!url || is_blank(*url))
        return std::unexpected(std::string("This instance has no player count"));
    const std::string address(trim_unicode(*url));
    if (is_web_address(address)) return fetch_record<PlayerCount>(address);
    return ping_player_count(endpoints, address);
}

}  // namespace vexora
