#pragma once
// The wall clock as the names of backup, archive and temporary folders carry it.

#include <cstdint>

namespace vexora {

// Whole milliseconds since 1970-01-01 00:00 UTC, read at each call; 0 before it.
std::uint64_t unix_millis();

}  // namespace vexora
