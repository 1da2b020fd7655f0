#pragma once
// The HTTP clients of the schematic web sources, the body cap of their text answers, and the
// rate-limit rule of the cache service's provider addresses.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "platform/endpoints.hpp"
#include "platform/http_client.hpp"
#include "platform/url_encoding.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/schematic/schematic_cache.hpp"
#include "vexora-core/schematic_web/site_addresses.hpp"

namespace vexora {

// How a client's time limit applies to the body: read whole as text, the limit holds again
// for the whole body; read in chunks (downloads), it holds for each read, so a download is
// not cut off while data keeps arriving.
enum class BodyRead { Whole, Chunks };

// The client of the cache service's provider addresses and of downloads: 30 seconds, at most
// 10 redirects, User-Agent "VexoraLauncher/0.9.2".
platform::HttpClient build_cache_service_client(BodyRead body = BodyRead::Whole);

// The client of pages and form posts sent straight to the scraped sites: 25 seconds, at most
// 8 redirects, User-Agent "VexoraLauncher/0.9.2 (direct schematic fallback)".
platform::HttpClient build_direct_fallback_client();

// The largest page or JSON answer read.
inline constexpr std::size_t kAnswerCap = std::size_t{16} << 20;

// Sends the request and reads its whole answer, at most kAnswerCap bytes of body. A longer
// body of a 2xx answer fails with "{address}: answer larger than 16 MiB"; a longer body of any
// other answer is given as empty (a body that cannot be read). `address` names the request
// in that text, without its query.
std::expected<platform::HttpResponse, platform::HttpError> send_capped(
    const platform::HttpClient& client, const platform::HttpRequest& request,
    std::string_view address);

// The failure of a request that gave no usable answer: a 2xx body past the cap is one that
// could not be read, "decode {named}: {text}"; any other failure is Remote with the client's text.
CoreError unanswered(platform::HttpError error, std::string_view address, std::string_view named);

// 429, or a body that holds "rate limit" once its ASCII letters are lower-cased.
bool is_rate_limited(long status, std::string_view body);

// "{address} -> {status with its reason phrase}: {body}", the body as valid UTF-8.
std::string status_failure(std::string_view address, long status, std::string_view body);

// The body of a 2xx answer of a provider address, with the address it answered (no query).
struct ServiceReply {
    std::string address;
    std::string body;
};

// A GET of "{base}/providers/{provider}/{rest}" with the query pairs, through the cache
// service client, judged by the rate-limit rule: the reply on 2xx; none when rate-limited
// (the caller turns to the site); Remote with the client's text when nothing was answered,
// or with `status_failure` for any other status.
CoreResult<std::optional<ServiceReply>> ask_provider_service(
    const platform::Endpoints& endpoints, std::string_view provider, std::string_view rest,
    const platform::QueryPairs& query = {});

// Remote "decode {address}: {reason}" for an answer that does not read as the record expected.
CoreError decode_failure(std::string_view address, std::string_view reason);

// The reply read by `read` (a record reader answering json::ReadResult), or decode_failure.
template <class Read>
auto decode_reply(const ServiceReply& reply, Read&& read)
    -> CoreResult<typename decltype(read(std::string_view{}))::value_type> {
    auto value = read(std::string_view(reply.body));
    if (!value) return std::unexpected(decode_failure(reply.address, value.error().to_string()));
    return std::move(*value);
}

}  // namespace vexora
