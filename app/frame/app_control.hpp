#pragma once
// What a command may ask of the running application beyond work on its main thread. The window
// shell's main thread offers it; without a window (vexora-harness) there is none.

namespace app {

class AppControl {
public:
    virtual ~AppControl() = default;
    // Ends this copy after its clean-up and starts a new one with the same arguments.
    virtual void restart() = 0;
};

}  // namespace app
