/*
 * Keeps a table of mutexes keyed by resolved path and returns the one for the requested file
 * already locked. The table's own mutex covers only the lookup, so waiting for a busy file does
 * not hold up callers asking for another.
 */
#include "vexora-core/core/record_locks.hpp"

#include <system_error>

namespace vexora {

std::unique_lock<std::mutex> RecordLocks::lock(const std::filesystem::path& file) {
    std::error_code code;
    std::filesystem::path key = std::filesystem::weakly_canonical(file, code);
    // When links cannot be resolved, the key is the absolute path with its dots folded by text
    // alone.
    if (code) key = std::filesystem::absolute(file, code).lexically_normal();
    std::shared_ptr<std::mutex> mutex;
    {
        std::lock_guard guard(table_mutex_);
        auto& slot = locks_[key];
        if (!slot) slot = std::make_shared<std::mutex>();
        mutex = slot;
    }
    // The table keeps the mutex alive: entries are never removed.
    return std::unique_lock<std::mutex>(*mutex);
}

}  // namespace vexora
