#pragma once
// Process ids as the launcher uses them: its own marks the files it writes and the locks it
// holds, and another one tells whether whoever left such a mark still runs.

#include <cstdint>

namespace platform {

using ProcessId = std::int64_t;

ProcessId current_process_id();

// False only when no process has the id: one we may not signal belongs to someone alive.
bool process_exists(ProcessId pid);

}  // namespace platform
