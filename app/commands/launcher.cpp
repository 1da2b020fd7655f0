#include "app/commands/launcher.hpp"

#include "app/frame/app_control.hpp"

namespace app {

Answer<void> restart_app_handler(const NoArgs&, Services& services) {
    auto* control = dynamic_cast<AppControl*>(&services.main);
    if (control == nullptr) return fail(not_available("restart_app"));
    control->restart();
    return {};
}

Answer<std::optional<std::string>> update_block_reason_handler(const NoArgs&, Services&) {
    return std::nullopt;
}

}  // namespace app
