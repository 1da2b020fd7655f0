#include "platform/local_time.hpp"

#include <time.h>

namespace platform {

std::optional<LocalTime> local_time(std::time_t instant) {
    LocalTime local;
    if (::localtime_r(&instant, &local.fields) == nullptr) return std::nullopt;
    local.utc_offset_seconds = local.fields.tm_gmtoff;
    return local;
}

}  // namespace platform
