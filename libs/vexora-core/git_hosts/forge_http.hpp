#pragma once
// The one HTTP client of all git-host traffic: the API requests of both host clients and the
// plain fetches of raw files from share repositories. Built on first use and held by the
// context, so every request of a run shares its connection pool.

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "platform/http_client.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

struct CoreContext;

// 60-second request and 15-second connection time-outs, no default headers.
platform::HttpClientOptions forge_http_options();

// The context's client, built once even when the first requests come from several threads.
std::shared_ptr<const platform::HttpClient> forge_http_client(const CoreContext& context);

// Sends a request that carries a token. Redirects are followed (at most 10) only while they
// stay on the first address's scheme, host and port; a redirect elsewhere is answered as it
// came, so the token never leaves its host.
std::expected<platform::HttpResponse, platform::HttpError> forge_send(
    const platform::HttpClient& client, platform::HttpRequest request);

// forge_send on a client that may be missing; a failure without an answer is Remote with its
// text.
CoreResult<platform::HttpResponse> forge_request(const platform::HttpClient* client,
                                                 platform::HttpRequest request);

// "scheme://host:port" with the scheme and host lower-cased and the port always written;
// empty for an address without an http(s) scheme or with user information.
std::string url_origin(std::string_view url);

}  // namespace vexora
