#pragma once
// A pipe whose two ends close on exec, so a child started by any thread inherits an end only
// where it is handed over explicitly (Stdio::from_descriptor).

#include <expected>
#include <string>

#include "platform/unique_fd.hpp"

namespace platform {

struct Pipe {
    UniqueFd read;
    UniqueFd write;
};

// The error text gives the system's reason.
std::expected<Pipe, std::string> make_pipe();

}  // namespace platform
