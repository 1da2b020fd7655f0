/*
 * Makes two kinds of HTTP client, each by filling an options record and moving it into a new
 * client; they differ in User-Agent and time limits.
 */
#include "modplatform/client/http_client.hpp"

#include <chrono>
#include <string>
#include <utility>

#include "vexora/build_config.hpp"

namespace modplatform {

PackwizClient build_http_client() {
    platform::HttpClientOptions options;
    options.user_agent = "VexoraLauncher/0.1 (+" + std::string(vexora::build::kProjectUrl) + ")";
    // No connect time-out of its own: the whole-request limit covers connecting.
    options.total_timeout = std::chrono::seconds(120);
    // The 16 is the struct's concurrency and no option of the client, so a caller can change it
    // afterwards.
    return PackwizClient{16, platform::HttpClient(std::move(options))};
}

platform::HttpClient image_http_client() {
    platform::HttpClientOptions options;
    options.user_agent = "VexoraLauncher/0.9.2";
    options.connect_timeout = std::chrono::seconds(10);
    options.total_timeout = std::chrono::seconds(30);
    return platform::HttpClient(std::move(options));
}

}  // namespace modplatform
