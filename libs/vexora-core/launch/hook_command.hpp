#pragma once
// The user's own pre-launch and post-exit commands.

#include <string>

namespace vexora {

// Runs `text` through the system's command interpreter (/bin/sh -c, the text as it stands)
// with the launcher's standard streams, and waits for it without a time limit. Its exit code
// is not used; no failure is reported anywhere.
void run_hook_command(const std::string& text);

}  // namespace vexora
