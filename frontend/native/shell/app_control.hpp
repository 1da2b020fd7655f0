#pragma once
// What a command may ask of the running application beyond work on its main thread. The window
// shell's main thread offers it; without a window (vexora-harness) there is none.

#include "native/commands.hpp"

namespace native::shell {

class AppControl {
public:
    virtual ~AppControl() = default;
    // Ends this copy after its clean-up and starts a new one with the same arguments.
    virtual void restart() = 0;
};

// restart_app: the process ends, so the page is not expected to see the answer. A program
// without the window (vexora-harness) has nothing to restart.
inline CommandResult restart_app_command(const Args& args, Services& services) {
    auto* control = dynamic_cast<AppControl*>(&services.main);
    if (control == nullptr) return fail(not_available(args.command()));
    control->restart();
    return ok_null();
}

}  // namespace native::shell
