/*
 * Answers the launcher's own requests from the shared state and the build constants, and restarts
 * the program where its main object allows it.
 */
#include "app/commands/launcher.hpp"

#include "app/commands/updates.hpp"
#include "app/frame/app_control.hpp"
#include "vexora/build_config.hpp"

namespace app {

Answer<void> restart_app_handler(const NoArgs&, Services& services) {
    // The pointer form of the cast gives null instead of throwing when `main` is no `AppControl`.
    auto* control = dynamic_cast<AppControl*>(&services.main);
    if (control == nullptr) return fail(not_available("restart_app"));
    control->restart();
    return {};
}

Answer<std::optional<std::string>> update_block_reason_handler(const NoArgs&, Services& services) {
    return package_block_reason(services.state);
}

Answer<BuildFeatures> build_features_handler(const NoArgs&, Services& services) {
    // Filled in member order: sign-in first, presence second.
    return BuildFeatures{!services.state.msa_client_id.empty(),
                         !vexora::build::kDiscordAppId.empty()};
}

}  // namespace app
