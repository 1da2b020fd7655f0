#pragma once
// Standard output kept for the program's own lines, out of reach of what it starts.

#include <cstdio>
#include <expected>
#include <system_error>

namespace platform {

// A stream on a private copy of standard output that no child inherits; standard output itself
// then goes where standard error goes, so whatever a child prints lands there. The system's
// error when either step fails.
std::expected<std::FILE*, std::error_code> divert_standard_output();

}  // namespace platform
