#include "platform/process_id.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

ProcessId current_process_id() { return ::getpid(); }

bool process_exists(ProcessId pid) {
    if (pid <= 0 || static_cast<pid_t>(pid) != pid) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace platform
