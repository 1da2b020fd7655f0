/*
 * Sends web requests for schematics with a cap on the answer size and sorts the outcomes into
 * replies, errors and a rate-limited case. ask_provider_service runs the whole path: it builds the
 * address, makes a client, reads the body through send_capped and turns a failure or a bad status
 * into a CoreError. Messages name the address without its query, which goes into the request URL
 * alone. No state is kept here between calls.
 */
#include "vexora-core/schematic_web/cache_client.hpp"

#include <fmt/format.h>

#include <chrono>
#include <utility>

#include "platform/http_status.hpp"
#include "utf8/utf8_text.hpp"

namespace vexora {
namespace {

constexpr std::string_view kUserAgent = "VexoraLauncher/0.9.2";
constexpr std::string_view kFallbackUserAgent = "VexoraLauncher/0.9.2 (direct schematic fallback)";

// libcurl bounds a request as a whole: the limit for connecting and the head, and again for
// the body, with a silence of the limit in either failing it. Bodies read in chunks get the
// silence check alone.
platform::HttpClientOptions limited(std::chrono::seconds limit, BodyRead body) {
    platform::HttpClientOptions options;
    options.connect_timeout = limit;
    options.stall_timeout = limit;
    // A limit of 30 seconds gives 60 for the whole request; for chunks total_timeout keeps its
    // default.
    if (body == BodyRead::Whole) options.total_timeout = 2 * limit;
    return options;
}

// Only the text is lower-cased, so a needle that holds a capital letter never matches.
bool ascii_lower_contains(std::string_view text, std::string_view needle) {
    if (needle.size() > text.size()) return false;
    for (std::size_t i = 0; i + needle.size() <= text.size(); ++i) {
        bool same = true;
        for (std::size_t j = 0; j < needle.size() && same; ++j) {
            char c = text[i + j];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            same = c == needle[j];
        }
        if (same) return true;
    }
    return false;
}

}  // namespace

platform::HttpClient build_cache_service_client(BodyRead body) {
    platform::HttpClientOptions options = limited(std::chrono::seconds(30), body);
    options.user_agent = std::string(kUserAgent);
    options.max_redirects = 10;
    return platform::HttpClient(std::move(options));
}

platform::HttpClient build_direct_fallback_client() {
    platform::HttpClientOptions options = limited(std::chrono::seconds(25), BodyRead::Whole);
    options.user_agent = std::string(kFallbackUserAgent);
    options.max_redirects = 8;
    return platform::HttpClient(std::move(options));
}

std::expected<platform::HttpResponse, platform::HttpError> send_capped(
    const platform::HttpClient& client, const platform::HttpRequest& request,
    std::string_view address) {
    std::string body;
    bool too_large = false;
    platform::HttpStream stream;
    stream.on_data = [&](std::string_view chunk) {
        // The body never grows past the cap, so the subtraction cannot wrap. With 10 bytes left, a
        // chunk of 10 is kept and one of 11 stops the read without being added.
        if (chunk.size() > kAnswerCap - body.size()) {
            too_large = true;
            return false;
        }
        body.append(chunk);
        return true;
    };
    auto end = client.stream(request, stream);
    // A stop by the cap gets past this line only when stream still gives a head; the status then
    // decides what becomes of it.
    if (!end) return std::unexpected(std::move(end.error()));
    platform::HttpResponse response = std::move(end->response);
    response.status = end->head.status;
    response.headers = end->head.headers;
    if (too_large) {
        if (platform::is_success_status(response.status))
            return std::unexpected(
                platform::HttpError{fmt::format("{}: answer larger than 16 MiB", address), 0});
        // The part read so far is dropped, so any wording about rate limits in it goes unseen,
        // while a 429 is still known by its status.
        body.clear();
    }
    response.body = std::move(body);
    return response;
}

CoreError unanswered(platform::HttpError error, std::string_view address, std::string_view named) {
    // The size failure is recognised by its text alone, so this format and the one in send_capped
    // must stay the same, and address must be the one given there.
    if (error.message == fmt::format("{}: answer larger than 16 MiB", address))
        return decode_failure(named, error.message);
    return CoreError::remote(std::move(error.message));
}

bool is_rate_limited(long status, std::string_view body) {
    return status == 429 || ascii_lower_contains(body, "rate limit");
}

std::string status_failure(std::string_view address, long status, std::string_view body) {
    return fmt::format("{} -> {}: {}", address, platform::status_text(status), utf8::lossy(body));
}

CoreResult<std::optional<ServiceReply>> ask_provider_service(const platform::Endpoints& endpoints,
                                                             std::string_view provider,
                                                             std::string_view rest,
                                                             const platform::QueryPairs& query) {
    auto address = provider_address(endpoints, provider, rest);
    if (!address) return std::unexpected(std::move(address.error()));
    const platform::HttpClient client = build_cache_service_client();
    platform::HttpRequest request;
    request.url = append_query_pairs(*address, query);
    auto response = send_capped(client, request, *address);
    if (!response)
        return std::unexpected(unanswered(std::move(response.error()), *address, *address));
    if (!platform::is_success_status(response->status)) {
        // Checked before the general failure, or a 429 would end as a Remote error. A 2xx body
        // that mentions a rate limit never gets here.
        if (is_rate_limited(response->status, response->body)) return std::nullopt;
        return std::unexpected(
            CoreError::remote(status_failure(*address, response->status, response->body)));
    }
    return ServiceReply{std::move(*address), std::move(response->body)};
}

CoreError decode_failure(std::string_view address, std::string_view reason) {
    return CoreError::remote(fmt::format("decode {}: {}", address, reason));
}

}  // namespace vexora
