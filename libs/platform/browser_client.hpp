#pragma once
// A client that presents itself as a desktop web browser, for the services the launcher calls
// on its users' behalf (the log paste, release notes, a pack's player count and news). Made
// for one operation and dropped afterwards; nothing is shared between two of them.

#include "platform/http_client.hpp"

namespace platform {

inline constexpr const char* kBrowserUserAgent =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/123.0.0.0 Safari/537.36";

// The browser's user agent and 15 seconds for each whole request, answer included.
HttpClient browser_http_client();

}  // namespace platform
