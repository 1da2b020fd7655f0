/*
 * Sends the CurseForge GET requests and retries those answered with 429. The typed helpers go
 * through the curseforge_get template to curseforge_get_body, which adds the headers, lets the
 * shared pacer space out the tries and returns the raw body for decoding. Base address and key
 * header both follow from the same has_key test, so a blank key leads to the proxy and sends no
 * key. Failures come back as network errors.
 */
#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "modplatform/curseforge/curseforge_client.hpp"
#include "platform/http_status.hpp"
#include "platform/unicode_space.hpp"

namespace modplatform {

namespace {

// Counts all sends, the first one included.
constexpr int kTries = 5;
// Multiplied by the number of the try when no usable Retry-After came: 600 ms after the first 429,
// 1200 ms after the second.
constexpr std::chrono::milliseconds kBackoffStep{600};
constexpr std::chrono::seconds kLongestRetryAfter{10};

// True when the key, trimmed of Unicode white space, is not empty.
bool has_key(std::string_view key) { return !platform::trim_unicode_space(key).empty(); }

PackwizError failure(std::string text) { return PackwizError::network(std::move(text)); }

}  // namespace

std::string curseforge_api_base(const CurseforgeClient& client) {
    return has_key(client.api_key) ? client.endpoints.curseforge_api
                                   : client.endpoints.curseforge_proxy;
}

// A nullopt makes the caller use its own growing wait. The date form of the header ends there too,
// since only digits are read.
std::optional<std::chrono::seconds> retry_after_secs(const platform::HttpResponse& response) {
    const auto header = response.header("retry-after");
    if (!header) return std::nullopt;
    for (const char ch : *header) {
        const auto c = static_cast<unsigned char>(ch);
        // One control or non-ASCII byte, tab aside, makes the whole header count as absent. The
        // cast keeps bytes above 0x7F from turning negative where char is signed.
        if (!((c >= 0x20 && c <= 0x7E) || c == '\t')) return std::nullopt;
    }
    std::string_view value = *header;
    const auto first = value.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    value = value.substr(first, value.find_last_not_of(" \t") - first + 1);
    // A lone sign has to be turned down here: with the "+" removed, the loop would see no
    // characters and the result would be 0 seconds.
    if (value == "+" || value == "-") return std::nullopt;
    // "+5" reads as 5, while "-5" fails in the loop at its sign.
    if (value.front() == '+') value.remove_prefix(1);
    std::uint64_t seconds = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so a number beyond 64 bits gives nothing instead of wrapping
        // round to a small wait.
        if (seconds > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        seconds = seconds * 10 + digit;
    }
    // A header of 120 gives 10 seconds, one of 7 gives 7.
    return std::chrono::seconds(std::min<std::uint64_t>(seconds, kLongestRetryAfter.count()));
}

PackResult<std::string> curseforge_get_body(const CurseforgeClient& client, const std::string& url,
                                            const platform::QueryPairs& query) {
    const bool keyed = has_key(client.api_key);
    // An empty base would make "/mods/..." a half address; nothing is sent then.
    if (!keyed && client.endpoints.curseforge_proxy.empty()) {
        return std::unexpected(
            failure("no CurseForge API key is set and this build names no keyless proxy"));
    }
    if (!client.pacer) return std::unexpected(failure("the CurseForge client has no pacing"));

    // Built once and sent unchanged on each try.
    platform::HttpRequest request;
    request.url = platform::with_query(url, query);
    request.headers.push_back({"Accept", "application/json"});
    if (keyed) request.headers.push_back({"x-api-key", client.api_key});

    for (int attempt = 1; attempt <= kTries; ++attempt) {
        // Runs before each try, so retries obey the common pacing on top of their own wait.
        client.pacer->throttle();
        auto response = client.web_client.send(request);
        // A request that got no response at all is not retried.
        if (!response) return std::unexpected(failure(std::move(response.error().message)));
        if (response->status == 429) {
            const auto wait =
                retry_after_secs(*response)
                    .transform([](std::chrono::seconds s) { return std::chrono::milliseconds(s); })
                    .value_or(kBackoffStep * attempt);
            // Retry-After 0 skips the pause; the next try then waits for the throttle alone.
            if (wait.count() > 0) client.pacer->wait(wait);
            continue;
        }
        if (response->status < 200 || response->status > 299) {
            // The message names the address without its query pairs.
            return std::unexpected(failure(
                fmt::format("curseforge {} -> {}", url, platform::status_text(response->status))));
        }
        return std::move(response->body);
    }
    // Reached only when all five tries were answered with 429.
    return std::unexpected(failure(fmt::format("curseforge {} -> {} (gave up after {} tries)", url,
                                               platform::status_text(429), kTries)));
}

PackResult<curseforge::ApiFiles> curseforge_get_files(const CurseforgeClient& client,
                                                      const std::string& url,
                                                      const platform::QueryPairs& query) {
    return curseforge_get<curseforge::ApiFiles>(client, url, query,
                                                curseforge::deserialize_ApiFiles);
}

PackResult<std::string> curseforge_get_text(const CurseforgeClient& client,
                                            const std::string& url) {
    auto answer = curseforge_get<curseforge::DataWrap<std::string>>(
        client, url, {}, curseforge::deserialize_TextAnswer);
    if (!answer) return std::unexpected(std::move(answer.error()));
    return std::move(answer->data);
}

}  // namespace modplatform
