/*
 * Builds an HTTP client from default options, changing just the user agent and the total timeout.
 */
#include "platform/browser_client.hpp"

#include <chrono>

namespace platform {

HttpClient browser_http_client() {
    HttpClientOptions options;
    options.user_agent = kBrowserUserAgent;
    options.total_timeout = std::chrono::seconds(15);
    return HttpClient(std::move(options));
}

}  // namespace platform
