#pragma once
// How far modpack work has come, handed to its caller's callback.

#include <cstdint>
#include <string>

namespace vexora {

struct PackProgress {
    std::string message;
    std::uint64_t current = 0;
    std::uint64_t total = 0;
    std::uint8_t phase = 0;  // 0 checking for updates, 4 finished, anything else syncing
};

}  // namespace vexora
