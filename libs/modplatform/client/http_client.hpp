#pragma once
// The one kind of HTTP client the launcher's own web requests use (the mod platforms, pack
// files, icons), with the worker count parallel pack work starts from.

#include <cstddef>

#include "platform/http_client.hpp"

namespace modplatform {

struct PackwizClient {
    // Worker threads parallel pack work may use; callers may replace it with the user's
    // download concurrency.
    std::size_t concurrency = 16;
    // Cheap to copy: copies share one connection pool.
    platform::HttpClient client;
};

// A new client with a pool of its own each call: the platform clients' User-Agent on every
// request and 120 seconds for a whole request, connecting included.
PackwizClient build_http_client();

}  // namespace modplatform
