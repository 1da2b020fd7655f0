#include "vexora-core/versions/version_list_client.hpp"

#include <fmt/format.h>

#include <chrono>
#include <utility>

namespace vexora {

platform::HttpClient version_list_http_client() {
    platform::HttpClientOptions options;
    options.user_agent = "VexoraLauncher";
    options.total_timeout = std::chrono::seconds(20);
    return platform::HttpClient(std::move(options));
}

}  // namespace vexora
