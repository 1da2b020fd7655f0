/*
 * Finds the base address of the schematic cache service and asks it for statistics. An address
 * comes from the environment or else from the endpoints, and passes the same check either way
 * before it is used. fetch_schematic_stats joins the names into one query, sends it with a client
 * that has its own time limits, and decodes the answer; apart from an empty list of names, which
 * needs no request, whatever goes wrong comes back as an error value.
 */
#include "vexora-core/schematic/schematic_cache.hpp"

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/http_status.hpp"
#include "platform/unicode_space.hpp"
#include "platform/url_encoding.hpp"
#include "utf8/utf8_text.hpp"
#include "vexora-core/core/text.hpp"

namespace vexora {
namespace {

// Also stands in the error texts in place of the full address, so these do not show the configured
// host.
constexpr std::string_view kStatsPath = "/api/schematics/stats";
constexpr std::chrono::seconds kPhaseLimit{20};

// A variable counts when it is set, valid UTF-8 and not blank; the result is trimmed.
std::optional<std::string> env_address(const char* name) {
    const char* raw = std::getenv(name);
    if (raw == nullptr) return std::nullopt;
    // A view of the environment's own storage; the result is copied into a string before it is
    // returned.
    const std::string_view text(raw);
    if (!utf8::is_well_formed(text)) return std::nullopt;
    const std::string_view trimmed = platform::trim_unicode_space(text);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

// `from` names the variable or endpoint the address came from, so that the error tells which
// setting to correct.
CoreResult<std::string> checked(std::string_view from, const std::string& address) {
    if (auto stored = platform::checked_base_address(address)) return std::move(*stored);
    return std::unexpected(CoreError::remote(fmt::format(
        "the schematic cache address of {} is refused: '{}' (an http or https address; plain "
        "http only for a loopback host)",
        from, address)));
}

}  // namespace

CoreResult<std::string> schematic_cache_base(const platform::Endpoints& endpoints) {
    for (const char* name : {"SCHEMATICS_CACHE_BASE", "CREATEMOD_CACHE_BASE"}) {
        // The first variable that counts decides. If its address is refused, the call fails and
        // does not fall back to the next source, so a mistyped override is noticed.
        if (auto address = env_address(name)) return checked(name, *address);
    }
    if (endpoints.schematic_cache.empty())
        return std::unexpected(CoreError::remote("no address is configured for schematic_cache"));
    return checked("schematic_cache", endpoints.schematic_cache);
}

platform::HttpClient build_schematic_http_client() {
    platform::HttpClientOptions options;
    // libcurl bounds the request as a whole: the two phases of 20 seconds together, and a
    // silence of 20 seconds in either of them.
    options.connect_timeout = kPhaseLimit;
    options.stall_timeout = kPhaseLimit;
    // 2 * 20 = 40 seconds for the whole request, however steadily the data comes in.
    options.total_timeout = 2 * kPhaseLimit;
    return platform::HttpClient(std::move(options));
}

CoreResult<std::vector<SchematicStat>> fetch_schematic_stats(
    const platform::Endpoints& endpoints, const std::vector<std::string>& names) {
    if (names.empty()) return std::vector<SchematicStat>{};
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The comma goes before each name but the first: "a" and "b" give "a,b", and a single name
        // stays as it is.
        if (i > 0) joined += ',';
        joined += names[i];
    }
    const platform::HttpClient client = build_schematic_http_client();
    auto base = schematic_cache_base(endpoints);
    if (!base) return std::unexpected(std::move(base.error()));

    platform::HttpRequest request;
    request.url =
        platform::with_query(*base + std::string(kStatsPath), {{"names", std::move(joined)}});
    request.headers = {{"Accept", "application/json"}};
    auto response = client.send(request);
    if (!response) return std::unexpected(CoreError::remote(std::move(response.error().message)));
    if (!platform::is_success_status(response->status)) {
        // The body is shown as the service's explanation; it may hold any bytes, so it is made
        // valid UTF-8 first.
        return std::unexpected(CoreError::remote(
            fmt::format("{} -> {}: {}", kStatsPath, platform::status_text(response->status),
                        utf8::lossy(response->body))));
    }
    auto stats = read_schematic_stats(response->body);
    if (!stats)
        return std::unexpected(
            CoreError::remote(fmt::format("decode {}: {}", kStatsPath, stats.error().to_string())));
    return std::move(*stats);
}

}  // namespace vexora
