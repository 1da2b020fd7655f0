#pragma once
// Texts placed into addresses the launcher composes.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/http_body_source.hpp"

namespace platform {

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded by the WHATWG URL Standard: pairs in order, "=" and "&",
// space as "+", bytes other than ASCII alphanumerics and *-._ percent-encoded.
std::string form_urlencoded(
    const std::vector<std::pair<std::string_view, std::string_view>>& pairs);
std::string form_urlencoded(const QueryPairs& pairs);
// The same body of one pair, encoded as it is sent, so that a large value is never held
// twice. `value` must outlive the request.
HttpBodySource form_urlencoded_source(std::string_view key, std::string_view value);

// `url` followed by "?" and the encoded pairs; `url` alone when there are none.
std::string with_query(std::string url, const QueryPairs& pairs);

// One path segment: unreserved bytes (ASCII alphanumerics and -._~) kept, every other byte as
// %XX with upper-case digits. Nothing for "." and "..", which would name another path.
std::optional<std::string> encode_path_segment(std::string_view text);

}  // namespace platform
