#include "mossbell/msa/sign_in_client.hpp"

#include <chrono>
#include <thread>

#include "mossbell/download/engine.hpp"
#include "vexora/build_config.hpp"

namespace mossbell {

std::string_view configured_client_id() { return vexora::build::kMsaClientId; }
std::string_view configured_app_name() { return vexora::build::kMsaAppName; }

platform::HttpClient sign_in_http_client() {
    platform::HttpClientOptions options = mossbell_http_client().options();
    options.stall_timeout = std::chrono::seconds(60);
    return platform::HttpClient(std::move(options));
}

std::int64_t MsaClock::now() const {
    if (unix_seconds) return unix_seconds();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void MsaClock::sleep(std::chrono::seconds span) const {
    if (sleep_for) {
        sleep_for(span);
    } else if (span.count() > 0) {
        std::this_thread::sleep_for(span);
    }
}

}  // namespace mossbell
