#include "app/shell/page_script_engine.hpp"

#include <cstdlib>

namespace app::shell {

namespace {

// The engine's own option, read from the environment by every process that starts the engine.
constexpr char kCompilers[] = "JSC_useJIT";

}  // namespace

std::vector<EnvironmentSetting> page_script_settings(const EnvironmentLookup& environment) {
    if (environment(kCompilers)) return {};
    return {{kCompilers, "false"}};
}

void choose_page_script_engine() {
    // The web process inherits this process's environment when it starts.
    for (const auto& setting : page_script_settings(process_environment))
        ::setenv(setting.name.c_str(), setting.value.c_str(), 0);
}

}  // namespace app::shell
