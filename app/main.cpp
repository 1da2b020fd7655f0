#include <cstdio>
#include <expected>
#include <string>
#include <vector>

#include "app/frame/precheck.hpp"
#include "app/shell/app_config.hpp"
#include "app/shell/shell.hpp"
#include "platform/thread/thread.hpp"

namespace {

using app::shell::AppConfig;

struct ConfigJob {
    std::expected<AppConfig, std::string> result =
        std::unexpected(std::string("the thread did not run"));
};

void build_config(void* job) {
    static_cast<ConfigJob*>(job)->result = app::shell::generated_app_config();
}

// The configuration is built on a thread of its own with an 8 MiB stack, which the start waits
// for; no partial configuration and no fallback.
std::expected<AppConfig, std::string> config_from_own_thread() {
    ConfigJob job;
    auto thread = platform::start_thread(&build_config, &job, 8u << 20);
    if (!thread) return std::unexpected(std::string("unable to create thread with 8MiB stack"));
    thread->join();
    if (!job.result)
        return std::unexpected(
            "the generated application configuration failed during its creation: " +
            job.result.error());
    return job.result;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Before anything else, and before the single-instance test: --version and --help answer
    // even while another copy runs, and never reach it.
    if (const auto answer = app::precheck_output(args)) {
        std::fwrite(answer->data(), 1, answer->size(), stdout);
        // A full disk or a closed pipe must not pass for a printed answer.
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
    }
    auto config = config_from_own_thread();
    if (!config) {
        std::fprintf(stderr, "%s\n", config.error().c_str());
        return app::shell::kExitFatal;
    }
    return app::shell::run_application(*config, args);
}
