#pragma once
// A positioned read of an open file that goes on through short reads and interruptions, so that
// callers which read a file by blocks from anywhere in it see only its end or an error.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <system_error>

namespace platform {

// Up to `size` bytes of the file `fd` at `offset`; fewer only at its end.
std::expected<std::size_t, std::error_code> read_at(int fd, char* out, std::size_t size,
                                                    std::uint64_t offset);

}  // namespace platform
