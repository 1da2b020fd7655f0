#pragma once
// What the Modrinth operations share: their addresses, the one-shot GET and the texts of the
// failures they report. Internal to the Modrinth client.

#include <expected>
#include <string>
#include <string_view>

#include "modplatform/error/pack_error.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "platform/url_encoding.hpp"

namespace modplatform::modrinth_detail {

// What a body that does not read as the expected answer reports.
inline constexpr std::string_view kDecodeFailure = "error decoding response body";

// The API base followed by `path` ("/v2/...") and the query pairs.
std::string api_url(const ModrinthClient& client, std::string_view path,
                    const platform::QueryPairs& query = {});

// One plain GET; a transport failure is the HTTP client's text as a Network error.
PackResult<platform::HttpResponse> get(const ModrinthClient& client, const std::string& url);

// 429 and 5xx: worth asking again.
bool is_busy(long status);

// "{what} -> 404 Not Found" as a Network error.
PackwizError status_failure(std::string_view what, long status);

}  // namespace modplatform::modrinth_detail
