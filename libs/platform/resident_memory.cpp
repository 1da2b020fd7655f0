#include "platform/resident_memory.hpp"

#include <sys/resource.h>

namespace platform {

std::uint64_t peak_resident_bytes() {
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0 || usage.ru_maxrss < 0) return 0;
    // Linux counts it in KiB.
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

}  // namespace platform
