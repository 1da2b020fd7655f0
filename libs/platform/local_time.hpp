#pragma once
// The local time zone's reading of an instant, as the system's zone rules give it.

#include <cstdint>
#include <ctime>
#include <optional>

namespace platform {

struct LocalTime {
    std::tm fields{};                     // the calendar fields in local time, for strftime
    std::int64_t utc_offset_seconds = 0;  // east of UTC, daylight saving included
};

// None when the instant has no local reading on this system.
std::optional<LocalTime> local_time(std::time_t instant);

}  // namespace platform
