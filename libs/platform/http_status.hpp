#pragma once
// An HTTP status as failure texts show it.

#include <string>

namespace platform {

// "503 Service Unavailable"; "599 <unknown status code>" for a code without a standard phrase.
std::string status_text(long status);

}  // namespace platform
