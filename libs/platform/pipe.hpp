#pragma once
// A pipe whose two ends close on exec, so a child started by any thread inherits an end only
// where it is handed over explicitly (Stdio::from_descriptor).

#include <chrono>
#include <expected>
#include <optional>
#include <string>

#include "platform/unique_fd.hpp"

namespace platform {

struct Pipe {
    UniqueFd read;
    UniqueFd write;
};

// The error text gives the system's reason.
std::expected<Pipe, std::string> make_pipe();

// Reads a child's two output pipes together until both have ended, so that neither fills up
// and stalls the child; false when the deadline came first or the descriptors cannot be
// polled.
bool drain_pipes(int out_fd, int err_fd, std::string& out, std::string& err,
                 std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);

}  // namespace platform
