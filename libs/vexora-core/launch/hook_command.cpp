/*
 * Starts a shell on the given text, blocking until exit only if it started.
 */
#include "vexora-core/launch/hook_command.hpp"

#include "platform/process.hpp"

namespace vexora {

void run_hook_command(const std::string& text) {
    auto child = platform::spawn({"/bin/sh", "-c", text});
    if (child) (void)child->wait();
}

}  // namespace vexora
