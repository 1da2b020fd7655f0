#pragma once
// The main thread of the GLib main loop: work posted from any thread runs there, one job at a
// time between the window's callbacks, in the order posted.

#include <functional>

#include "app/frame/app_control.hpp"
#include "app/frame/main_thread.hpp"

namespace app::shell {

class GlibMainThread final : public MainThread, public AppControl {
public:
    explicit GlibMainThread(std::function<void()> restart) : restart_(std::move(restart)) {}

    void post(std::function<void()> work) override;
    // Runs the restart from the loop, after the command that asked for it has returned.
    void restart() override { post(restart_); }

private:
    std::function<void()> restart_;
};

}  // namespace app::shell
