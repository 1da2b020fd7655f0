#pragma once
// A short-lived child whose two output streams are read through pipes, bounded in time.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace java {

struct CapturedOutput {
    std::string out;
    std::string err;
};

// Runs argv[0] (a path, never looked up on PATH) with the launcher's environment and working
// folder, empty standard input and no shell, and reads both streams to their end. None when it
// could not be started, or had not ended within `limit`: then it is killed.
std::optional<CapturedOutput> run_captured(const std::vector<std::string>& argv,
                                           std::chrono::milliseconds limit);

}  // namespace java
