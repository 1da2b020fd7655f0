#pragma once
// One lock per small record file of an instance (user_content.json, and the like), held around
// each load-change-save of it and never across a request. Keyed by the file's path with links
// resolved, so an instance that reaches a file through a link shares the lock of its owner.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace vexora {

class RecordLocks {
public:
    // Blocks until the file's lock is free. Never take it twice in one call chain.
    std::unique_lock<std::mutex> lock(const std::filesystem::path& file);

private:
    std::mutex table_mutex_;
    std::map<std::filesystem::path, std::shared_ptr<std::mutex>> locks_;
};

}  // namespace vexora
