/*
 * Writes files so that a reader of the target finds either the old content or the complete new
 * one. Both writers fill a temporary file in the target's folder through write_synced;
 * atomic_replace then renames it over the end of the target's link chain, while atomic_create
 * hard-links it to the name and so refuses one that exists. Default temporary names carry the
 * writer's process id, from which the two remove_stale functions tell whose leftovers they are.
 * Failures are returned as error codes, mostly from errno.
 */
#include "platform/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/file_io.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "platform/process_id.hpp"
#include "platform/stale_files.hpp"
#include "platform/unique_fd.hpp"

namespace platform {
namespace {

// Must run before any other call that may change errno, including a clean-up unlink().
std::error_code last_error() { return {errno, std::generic_category()}; }

// For a.json this gives a name such as "a.json.tmp-4242-1700000000000000000". read_temp_name
// parses this exact form, so the two must change together. The clock value keeps apart the names
// of one process; if it repeats, O_EXCL in write_synced reports the clash.
std::string default_temp_name(const std::filesystem::path& target) {
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    return path_text(target.filename()) + ".tmp-" + std::to_string(::getpid()) + "-" +
           std::to_string(nanos);
}

// `head` is a view into the name that was parsed and must not outlive it.
struct TempParts {
    std::string_view head;  // what the name starts with before ".tmp-": the target's name
    pid_t writer = 0;
};

// The parts of a name that default_temp_name made, read from the end because the target's own
// name may hold ".tmp-" as well.
std::optional<TempParts> read_temp_name(std::string_view name) {
    // For "a.tmp-1-2.tmp-42-99" the last dash splits off 99, then the last ".tmp-" gives writer 42
    // and head "a.tmp-1-2".
    const auto last_dash = name.rfind('-');
    if (last_dash == std::string_view::npos || !detail::all_digits(name.substr(last_dash + 1))) {
        return std::nullopt;
    }
    const std::string_view head = name.substr(0, last_dash);
    constexpr std::string_view marker = ".tmp-";
    const auto at = head.rfind(marker);
    // A marker at position 0 leaves no target name before it, so such a file is not taken for one
    // of ours.
    if (at == std::string_view::npos || at == 0) {
        return std::nullopt;
    }
    const std::string_view digits = head.substr(at + marker.size());
    if (!detail::all_digits(digits)) {
        return std::nullopt;
    }
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // A run of digits too large for pid_t sets `error`, and 0 is no process id; either way the
    // name counts as foreign.
    if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0) {
        return std::nullopt;
    }
    return TempParts{head.substr(0, at), pid};
}

std::optional<ProcessId> temp_writer(std::string_view name) {
    auto parts = read_temp_name(name);
    if (!parts) return std::nullopt;
    return parts->writer;
}

// Creates `temp` and fills it. On failure the file may be left behind half written: the caller
// removes it, except after file_exists, when this call did not create it.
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
    if (auto written = write_all(fd.get(), bytes); !written) {
        return std::unexpected(written.error());
    }
    // The data must reach the disk before the caller gives it the target's name, or a crash could
    // leave that name on incomplete content. close() is checked because some file systems report
    // write errors there.
    if ((options.durable && ::fsync(fd.get()) != 0) || !fd.close()) {
        return std::unexpected(last_error());
    }
    return {};
}

// Where a write to `target` lands: the end of its chain of symbolic links, each relative
// target taken from the folder of its link. A link that leads nowhere ends the chain where it
// points, so the file is made there. Replacing the link itself would cut a file that is shared
// through it loose from what it is shared with.
std::expected<std::filesystem::path, std::error_code> final_target(
    const std::filesystem::path& target) {
    constexpr int kMaxHops = 40;  // as the kernel's own limit on links in one lookup
    std::filesystem::path at = target;
    // Up to 40 links are followed: the last pass, hop 40, looks at what the fortieth points to,
    // and one more link is an error.
    for (int hop = 0; hop <= kMaxHops; ++hop) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0) {
            // Nothing exists here yet, which is a valid place to write.
            if (errno == ENOENT) {
                return at;
            }
            return std::unexpected(last_error());
        }
        if (!S_ISLNK(info.st_mode)) {
            return at;
        }
        std::error_code ec;
        std::filesystem::path next = std::filesystem::read_symlink(at, ec);
        if (ec) {
            return std::unexpected(ec);
        }
        if (next.is_relative()) {
            // /etc/a.conf pointing to ../share/a.conf becomes /etc/../share/a.conf; the ".." is
            // left for the kernel to resolve.
            next = at.parent_path() / next;
        }
        at = std::move(next);
    }
    return std::unexpected(std::make_error_code(std::errc::too_many_symbolic_link_levels));
}

std::expected<void, std::error_code> replace_file(const std::filesystem::path& target,
                                                  std::string_view bytes,
                                                  const AtomicOptions& options) {
    // atomic_replace checked the path it was given, but a link may lead to one that ends in "/"
    // and has no file name.
    if (!target.has_filename()) {
        return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    }
    const std::string temp_name =
        options.temp_name.empty() ? default_temp_name(target) : options.temp_name;
    // A caller's temp_name holding a folder part could land outside the target's folder, perhaps
    // on another file system, where rename() fails.
    if (!is_plain_component(temp_name)) {
        return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    }
    // A bare file name has an empty parent path; "." names the same folder in a form that can be
    // opened.
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const std::filesystem::path temp = folder / path_from_text(temp_name);

    auto written = write_synced(temp, bytes, options);
    if (!written) {
        // Only remove what this call created: EEXIST means someone else's file.
        if (written.error() != std::errc::file_exists) {
            ::unlink(temp.c_str());
        }
        return written;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        // Saved first because unlink() may overwrite errno.
        const auto error = last_error();
        ::unlink(temp.c_str());
        return std::unexpected(error);
    }
    if (!options.durable) {
        return {};
    }
    // The rename is a change to the folder, which fsync on the file does not cover. An error from
    // here comes after the target has already been replaced.
    return sync_folder(folder);
}

}  // namespace

std::expected<void, std::error_code> atomic_replace(const std::filesystem::path& target,
                                                    std::string_view bytes,
                                                    const AtomicOptions& options) {
    if (!target.has_filename()) {
        return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    }
    auto resolved = final_target(target);
    if (!resolved) {
        return std::unexpected(resolved.error());
    }
    return replace_file(*resolved, bytes, options);
}

// Does not follow links: a symbolic link at `target`, even a dangling one, counts as an existing
// name and gives file_exists. options.temp_name is not used here.
std::expected<void, std::error_code> atomic_create(const std::filesystem::path& target,
                                                   std::string_view bytes,
                                                   const AtomicOptions& options) {
    if (!target.has_filename()) {
        return std::unexpected(std::make_error_code(std::errc::invalid_argument));
    }
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // The temporary name is this call's own: one that another writer of the same instant
    // holds is no answer about `target`, so another is tried.
    std::filesystem::path temp;
    // Each pass reads the clock again for a new name. After 17 clashes, attempts 0 to 16, the
    // error is returned.
    for (int attempt = 0;; ++attempt) {
        temp = folder / path_from_text(default_temp_name(target));
        auto written = write_synced(temp, bytes, options);
        if (written) {
            break;
        }
        if (written.error() != std::errc::file_exists) {
            ::unlink(temp.c_str());
            return written;
        }
        if (attempt == 16) {
            return written;
        }
    }
    // link() refuses an existing name where rename() would replace it.
    const bool linked = ::link(temp.c_str(), target.c_str()) == 0;
    // Read before unlink() can change it; it has meaning only when link() failed.
    const auto error = last_error();
    ::unlink(temp.c_str());
    if (!linked) {
        return std::unexpected(error);
    }
    if (!options.durable) {
        return {};
    }
    return sync_folder(folder);
}

// Tells a caller which path atomic_replace would write for `target`, without changing anything.
std::expected<std::filesystem::path, std::error_code> write_target(
    const std::filesystem::path& target) {
    return final_target(target);
}

std::expected<std::size_t, std::error_code> remove_stale_temporaries(
    const std::filesystem::path& folder) {
    return detail::remove_files_of_dead_writers(folder, &temp_writer);
}

// As remove_stale_temporaries, but a leftover is considered only when the target name it was made
// for is in `heads`; names reported as nullopt have no known writer.
std::expected<std::size_t, std::error_code> remove_stale_temporaries_of(
    const std::filesystem::path& folder, const std::set<std::string, std::less<>>& heads) {
    return detail::remove_files_of_dead_writers(
        folder, [&heads](std::string_view name) -> std::optional<ProcessId> {
            auto parts = read_temp_name(name);
            if (!parts || !heads.contains(parts->head)) return std::nullopt;
            return parts->writer;
        });
}

std::expected<std::string, std::error_code> read_file(const std::filesystem::path& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return std::unexpected(last_error());
    }
    std::string content;
    struct stat info {};
    // The size is just a hint for reserving memory. It may be 0, as for files under /proc, or
    // change while reading, so the loop goes on until read() returns 0.
    if (::fstat(fd.get(), &info) == 0 && info.st_size > 0) {
        content.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            // A signal interrupted the read before any data arrived; trying again loses nothing.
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
