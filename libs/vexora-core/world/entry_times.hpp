#pragma once
// Times of folder entries as the lists send them.

#include <cstdint>

#include "platform/file_info.hpp"

namespace vexora {

// The entry's last-write time in whole milliseconds since 1970 UTC; 0 before 1970.
inline std::int64_t modified_millis(const platform::FileInfo& info) {
    if (info.modified.seconds < 0) return 0;
    return info.modified.seconds * 1000 + info.modified.nanoseconds / 1000000;
}

}  // namespace vexora
