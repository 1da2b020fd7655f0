#pragma once
// Times of folder entries as the lists send them.

#include <sys/stat.h>

#include <cstdint>

namespace vexora {

// The entry's last-write time in whole milliseconds since 1970 UTC; 0 before 1970.
inline std::int64_t modified_millis(const struct stat& st) {
    if (st.st_mtim.tv_sec < 0) return 0;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

}  // namespace vexora
