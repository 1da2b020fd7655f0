#include "vexora-core/core/data_lock.hpp"

#include <system_error>

namespace vexora {

CoreResult<platform::DirLock> lock_data_folder(const path& data_dir) {
    std::error_code ec;
    std::filesystem::create_directories(data_dir, ec);
    if (ec) return std::unexpected(CoreError::io(data_dir, ec));
    auto lock = platform::DirLock::acquire(data_dir);
    if (!lock) return std::unexpected(CoreError::io(data_dir, lock.error()));
    return std::move(*lock);
}

}  // namespace vexora
