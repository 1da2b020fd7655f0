#include "app/commands/launcher.hpp"

#include "app/frame/app_control.hpp"

namespace app {

CommandResult restart_app_command(const Args& args, Services& services) {
    auto* control = dynamic_cast<AppControl*>(&services.main);
    if (control == nullptr) return fail(not_available(args.command()));
    control->restart();
    return ok_null();
}

CommandResult update_block_reason_command(const Args&, Services&) { return ok_null(); }

}  // namespace app
