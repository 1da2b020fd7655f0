/*
 * Asks access(), which checks the real user ID, not the effective one.
 */
#include "platform/write_access.hpp"

#include <unistd.h>

namespace platform {

bool may_write(const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) == 0; }

}  // namespace platform
