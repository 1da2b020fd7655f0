#pragma once
// Ids the platform clients place into their addresses' paths.

#include <string>
#include <string_view>

#include "modplatform/error/pack_error.hpp"

namespace modplatform {

// The id as one percent-encoded path segment; a Network error for "." and "..", which would
// name another path.
PackResult<std::string> path_segment(std::string_view id);

}  // namespace modplatform
