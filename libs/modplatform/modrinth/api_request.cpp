/*
 * Builds Modrinth addresses, sends single requests and words their failures; get() returns
 * whatever answer arrives, a 404 or 503 included, so its callers must check the status themselves.
 */
#include "modplatform/modrinth/api_request.hpp"

#include <fmt/format.h>

#include "platform/http_status.hpp"

namespace modplatform::modrinth_detail {

std::string api_url(const ModrinthClient& client, std::string_view path,
                    const platform::QueryPairs& query) {
    return platform::with_query(client.endpoints.modrinth_api + std::string(path), query);
}

PackResult<platform::HttpResponse> get(const ModrinthClient& client, const std::string& url) {
    platform::HttpRequest request;
    request.url = url;
    auto response = client.web_client.send(request);
    if (!response)
        return std::unexpected(PackwizError::network(std::move(response.error().message)));
    return std::move(*response);
}

bool is_busy(long status) { return status == 429 || (status >= 500 && status <= 599); }

PackwizError status_failure(std::string_view what, long status) {
    // With "download" and 404, message() later shows "network error: download -> 404 Not Found".
    return PackwizError::network(fmt::format("{} -> {}", what, platform::status_text(status)));
}

}  // namespace modplatform::modrinth_detail
