#pragma once
// Advisory locks on single bytes of a file, one "slot" per byte. A lock belongs to the open file
// that took it, not to the process or thread: two takers in one process exclude each other as two
// processes do, and the system gives a lock back when its holder's process dies.

#include <expected>
#include <filesystem>
#include <optional>
#include <system_error>

namespace platform {

class FileLock {
public:
    FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // Takes the slot of the file, made when missing, without waiting: none when another holds it.
    // The file's folder must exist.
    static std::expected<std::optional<FileLock>, std::error_code> try_acquire(
        const std::filesystem::path& file, unsigned slot);
    // Whether anyone holds the slot, this process included; false when the file does not exist.
    // Looks without taking, so it never makes a taker fail.
    static std::expected<bool, std::error_code> held(const std::filesystem::path& file,
                                                     unsigned slot);

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform
