#include "platform/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "platform/path_join.hpp"
#include "platform/unique_fd.hpp"

namespace platform {
namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {  // no progress on a regular file: stop rather than spin
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string default_temp_name(const std::filesystem::path& target) {
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    return target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
           std::to_string(nanos);
}

std::expected<void, std::error_code> write_synced(const std::filesystem::path& temp,
                                                  std::string_view bytes,
                                                  const AtomicOptions& options) {
    UniqueFd fd(
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, options.mode.value_or(0644)));
    if (fd.get() < 0) {
        return std::unexpected(last_error());
    }
    // open() applies the umask; an explicit mode is meant exactly.
    if (options.mode && ::fchmod(fd.get(), *options.mode) != 0) {
        return std::unexpected(last_error());
    }
    if (!write_all(fd.get(), bytes) || ::fsync(fd.get()) != 0 || !fd.close()) {
        return std::unexpected(last_error());
    }
    return {};
}

std::expected<void, std::error_code> sync_folder(const std::filesystem::path& folder) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        return std::unexpected(last_error());
    }
    // Some file systems cannot sync a folder; the rename itself has already happened.
    if (::fsync(fd.get()) != 0 && errno != EINVAL) {
        return std::unexpected(last_error());
    }
    return {};
}

}  // namespace

std::expected<void, std::error_code> atomic_replace(const std::filesystem::path& target,
                                                    std::string_view bytes,
                                                    const AtomicOptions& options) {
    if (!target.has_filename()) {
        return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    }
    const std::string temp_name =
        options.temp_name.empty() ? default_temp_name(target) : options.temp_name;
    if (!is_plain_component(temp_name)) {
        return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    }
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const std::filesystem::path temp = folder / temp_name;

    auto written = write_synced(temp, bytes, options);
    if (!written) {
        // Only remove what this call created: EEXIST means someone else's file.
        if (written.error() != std::errc::file_exists) {
            ::unlink(temp.c_str());
        }
        return written;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const auto error = last_error();
        ::unlink(temp.c_str());
        return std::unexpected(error);
    }
    return sync_folder(folder);
}

std::expected<std::string, std::error_code> read_file(const std::filesystem::path& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return std::unexpected(last_error());
    }
    std::string content;
    struct stat info {};
    if (::fstat(fd.get(), &info) == 0 && info.st_size > 0) {
        content.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(last_error());
        }
        if (got == 0) {
            return content;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace platform
