#pragma once
// An HTTP status as failure texts show it.

#include <string>

namespace platform {

// "503 Service Unavailable"; "599 <unknown status code>" for a code without a standard phrase.
std::string status_text(long status);

// A 2xx status.
inline bool is_success_status(long status) { return status >= 200 && status <= 299; }

}  // namespace platform
