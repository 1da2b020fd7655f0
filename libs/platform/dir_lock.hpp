#pragma once
// An exclusive advisory lock on a folder, held while the object lives. Locks of one folder
// exclude each other across threads and processes.

#include <expected>
#include <filesystem>
#include <system_error>

namespace platform {

class DirLock {
public:
    DirLock(DirLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    DirLock& operator=(DirLock&&) = delete;
    DirLock(const DirLock&) = delete;
    DirLock& operator=(const DirLock&) = delete;
    ~DirLock();

    // Waits until the folder's lock is free.
    static std::expected<DirLock, std::error_code> acquire(const std::filesystem::path& folder);

private:
    explicit DirLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform
