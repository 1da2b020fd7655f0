/*
 * Creates, fills and renames a file that sits beside its target, and recognises such files again
 * by name. A StagedFile owns a path and a descriptor: create claims a new name, write goes through
 * the descriptor, commit renames, and discard, run by the destructor and by move assignment,
 * closes the descriptor and unlinks what was not committed. The cleanup functions parse the
 * pattern that name_with builds, so the two must change together.
 */
#include "platform/staged_file.hpp"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "platform/atomic_file.hpp"
#include "platform/file_io.hpp"
#include "platform/path_text.hpp"
#include "platform/stale_files.hpp"

namespace platform {

namespace {

constexpr std::string_view kMarker = ".part.";

std::error_code last_error() { return {errno, std::generic_category()}; }

// For a target dir/a.jar, pid 1234 and n 7 this gives "a.jar.part.1234.7", without the folder.
std::string name_with(const std::filesystem::path& target, std::uint64_t n) {
    return path_text(target.filename()) + std::string(kMarker) + std::to_string(::getpid()) + "." +
           std::to_string(n);
}

// The clock only spreads the names; each writer makes its file exclusively, so two at once
// never share one.
std::uint64_t spread() {
    // Mixing in the thread's hash makes two threads that read the same clock tick likely to start
    // from different numbers.
    const auto thread = std::hash<std::thread::id>{}(std::this_thread::get_id());
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(thread) << 20);
}

}  // namespace

std::string staged_name(const std::filesystem::path& target) { return name_with(target, spread()); }

std::expected<StagedFile, std::error_code> StagedFile::create(const std::filesystem::path& target) {
    std::error_code ec;
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) return std::unexpected(ec);
    }
    // O_EXCL makes each name this writer's own, and a name that a dead process with the same
    // pid left is skipped, never reused.
    std::uint64_t n = spread();
    // A taken name moves on to n + 1, for at most 100 names; an error other than EEXIST ends the
    // search at once.
    for (int tries = 0; tries < 100; ++tries, ++n) {
        std::filesystem::path path = target.parent_path() / path_from_text(name_with(target, n));
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return StagedFile(std::move(path), target, fd);
        if (errno != EEXIST) return std::unexpected(last_error());
    }
    return std::unexpected(std::make_error_code(std::errc::file_exists));
}

StagedFile::StagedFile(std::filesystem::path path, std::filesystem::path target, int fd)
    : path_(std::move(path)), target_(std::move(target)), fd_(fd) {}

// The source is left with an empty path and -1, so its destructor neither closes the descriptor
// nor unlinks the file that now belongs here. A plain move would not promise an empty path.
StagedFile::StagedFile(StagedFile&& other) noexcept
    : path_(std::exchange(other.path_, {})),
      target_(std::move(other.target_)),
      fd_(std::exchange(other.fd_, -1)),
      committed_(other.committed_) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        // The file held so far is given up before the other's is taken over; without the
        // self-check above, a self-move would delete its own staged file.
        discard();
        path_ = std::exchange(other.path_, {});
        target_ = std::move(other.target_);
        fd_ = std::exchange(other.fd_, -1);
        committed_ = other.committed_;
    }
    return *this;
}

StagedFile::~StagedFile() { discard(); }

void StagedFile::discard() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    // After commit path_ names the target itself, so committed_ is what keeps the destructor from
    // deleting the finished file.
    if (!committed_ && !path_.empty()) ::unlink(path_.c_str());
    path_.clear();
}

std::expected<void, std::error_code> StagedFile::write(std::string_view bytes) {
    return write_all(fd_, bytes);
}

std::expected<void, std::error_code> StagedFile::commit() {
    // A failed rename leaves path_ and committed_ as they were, so discard still removes the
    // staged file.
    if (::rename(path_.c_str(), target_.c_str()) != 0) return std::unexpected(last_error());
    path_ = target_;
    committed_ = true;
    return {};
}

int StagedFile::release_fd() { return std::exchange(fd_, -1); }

std::expected<void, std::error_code> write_staged(const std::filesystem::path& target,
                                                  std::string_view bytes) {
    AtomicOptions options;
    options.temp_name = staged_name(target);
    options.durable = false;
    return atomic_replace(target, bytes, options);
}

namespace {

struct StagedParts {
    std::string_view target;
    pid_t writer = 0;
};

// Splits from the right: "a.part.12.7" loses "7", then "12" after the marker, which leaves target
// "a" and writer 12. The target is a view into `name` and must not outlive it.
std::optional<StagedParts> read_staged_name(std::string_view name) {
    const auto last_dot = name.rfind('.');
    if (last_dot == std::string_view::npos || !detail::all_digits(name.substr(last_dot + 1)))
        return std::nullopt;
    const std::string_view head = name.substr(0, last_dot);
    // Read from the end: the target's own name may hold ".part." as well.
    const auto at = head.rfind(kMarker);
    // A marker at the very start would leave an empty target name.
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    const std::string_view digits = head.substr(at + kMarker.size());
    if (!detail::all_digits(digits)) return std::nullopt;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // Digits too large for pid_t make from_chars report an error, so such a name is not taken as a
    // staged one.
    if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0)
        return std::nullopt;
    return StagedParts{head.substr(0, at), pid};
}

}  // namespace

std::optional<ProcessId> staged_file_writer(std::string_view name) {
    auto parts = read_staged_name(name);
    if (!parts) return std::nullopt;
    return parts->writer;
}

std::expected<std::size_t, std::error_code> remove_stale_part_files(
    const std::filesystem::path& folder) {
    return detail::remove_files_of_dead_writers(folder, &staged_file_writer);
}

std::expected<std::size_t, std::error_code> remove_stale_part_files_of(
    const std::filesystem::path& folder, const std::set<std::string, std::less<>>& targets) {
    return detail::remove_files_of_dead_writers(
        folder, [&targets](std::string_view name) -> std::optional<ProcessId> {
            auto parts = read_staged_name(name);
            // The set's transparent std::less<> lets the view be looked up without building a
            // string.
            if (!parts || !targets.contains(parts->target)) return std::nullopt;
            return parts->writer;
        });
}

}  // namespace platform
