#include "java/temurin.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "java/runtimes.hpp"
#include "java/tar_unpack.hpp"
#include "platform/host.hpp"
#include "platform/path_text.hpp"
#include "platform/process_id.hpp"

namespace java {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUnfinishedPrefix = ".temurin-";
constexpr std::string_view kUnfinishedMark = ".part-";

// How often a stopped install that waits for another of its major notices its stop.
constexpr auto kLockWaitStep = std::chrono::milliseconds(50);

// One lock per major for the whole process. This static map is a lock, not application state:
// it holds nothing but the mutexes, which live as long as the process.
std::timed_mutex& install_lock(std::uint32_t major) {
    static std::mutex guard;
    static std::map<std::uint32_t, std::timed_mutex> locks;
    std::lock_guard lock(guard);
    return locks[major];
}

std::string cancelled(std::uint32_t major) {
    return "the install of Temurin " + std::to_string(major) + " was cancelled";
}

std::string unfinished_prefix(std::uint32_t major) {
    return std::string(kUnfinishedPrefix) + std::to_string(major) + std::string(kUnfinishedMark);
}

fs::path unfinished_folder(const fs::path& jvm_dir, std::uint32_t major) {
    static std::atomic<unsigned> counter{0};
    const auto nanos = std::chrono::system_clock::now().time_since_epoch().count();
    return jvm_dir / platform::path_from_text(
                         unfinished_prefix(major) + std::to_string(platform::current_process_id()) +
                         "-" + std::to_string(nanos) + "-" + std::to_string(counter++));
}

// Folders of this major left by an install whose process has died, or by an earlier install of
// this process (which holds the major's lock now, so none of its own is in use).
void remove_leftovers(const fs::path& jvm_dir, std::uint32_t major) {
    const std::string prefix = unfinished_prefix(major);
    std::vector<fs::path> stale;
    std::error_code error;
    fs::directory_iterator it(jvm_dir, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = platform::path_text(it->path().filename());
        if (!name.starts_with(prefix)) continue;
        // Read as the 32-bit process id that wrote it.
        const platform::ProcessId pid =
            static_cast<std::int32_t>(std::atoll(name.c_str() + prefix.size()));
        if (pid == platform::current_process_id() || (pid > 0 && !platform::process_exists(pid))) {
            stale.push_back(it->path());
        }
    }
    for (const fs::path& folder : stale) fs::remove_all(folder, error);
}

// Removes the folder on scope exit unless it was moved into place.
class UnfinishedFolder {
public:
    explicit UnfinishedFolder(fs::path path) : path_(std::move(path)) {}
    UnfinishedFolder(const UnfinishedFolder&) = delete;
    UnfinishedFolder& operator=(const UnfinishedFolder&) = delete;
    ~UnfinishedFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    void placed() { path_.clear(); }

private:
    fs::path path_;
};

std::string failure(const fs::path& path, std::error_code error) {
    return platform::path_text(path) + ": " + error.message();
}

// Puts the unpacked folder where the runtime belongs; an old folder of that name is moved
// aside first and removed once the new one is in place.
std::expected<void, std::string> move_into_place(UnfinishedFolder& unpacked, const fs::path& target,
                                                 std::uint32_t major) {
    std::error_code error;
    std::optional<UnfinishedFolder> old;
    if (fs::exists(fs::symlink_status(target, error))) {
        old.emplace(unfinished_folder(target.parent_path(), major));
        fs::rename(target, old->path(), error);
        if (error) return std::unexpected(failure(target, error));
    }
    fs::rename(unpacked.path(), target, error);
    if (error) return std::unexpected(failure(target, error));
    unpacked.placed();
    return {};
}

}  // namespace

std::uint32_t effective_temurin_major(std::uint32_t major) { return major == 16 ? 17 : major; }

TemurinSource temurin_source(const platform::Endpoints& endpoints) {
    return {endpoints.adoptium_api, "linux", temurin_architectures(platform::host_identity().arch)};
}

bool is_unfinished_runtime_folder(std::string_view name) {
    return name.starts_with(kUnfinishedPrefix) &&
           name.find(kUnfinishedMark) != std::string_view::npos;
}

std::expected<fs::path, std::string> install_temurin_runtime(const fs::path& jvm_dir,
                                                             std::uint32_t major,
                                                             const TemurinSource& source,
                                                             const runtime::StopToken& stop) {
    const std::uint32_t m = effective_temurin_major(major);
    // Held across the reuse test, so that a second caller finds what the first installed.
    std::unique_lock lock(install_lock(m), std::defer_lock);
    while (!lock.try_lock_for(kLockWaitStep))
        if (stop.stop_requested()) return std::unexpected(cancelled(m));
    for (const JavaRuntime& runtime : list_managed_runtimes(jvm_dir)) {
        if (runtime.major == m) return platform::path_from_text(runtime.path);
    }

    std::error_code error;
    fs::create_directories(jvm_dir, error);
    if (error) return std::unexpected(failure(jvm_dir, error));
    remove_leftovers(jvm_dir, m);
    if (stop.stop_requested()) return std::unexpected(cancelled(m));

    const platform::HttpClient client = temurin_http_client();
    // Named as an unfinished folder is, so that one left by a killed install is swept.
    fs::path archive_file = unfinished_folder(jvm_dir, m);
    archive_file += ".tar.gz";
    const UnfinishedFolder archive(std::move(archive_file));
    if (auto fetched = fetch_temurin_package(client, source, m, archive.path(), stop); !fetched) {
        return std::unexpected(fetched.error());
    }
    if (stop.stop_requested()) return std::unexpected(cancelled(m));

    UnfinishedFolder unpacked(unfinished_folder(jvm_dir, m));
    fs::create_directory(unpacked.path(), error);
    if (error) return std::unexpected(failure(unpacked.path(), error));
    if (auto written = unpack_tar_gz(archive.path(), unpacked.path()); !written) {
        return std::unexpected(written.error());
    }
    const auto java = find_java_executable(unpacked.path(), 4);
    if (!java) return std::unexpected(std::string("java executable not found after extraction"));

    const fs::path target = jvm_dir / platform::path_from_text("temurin-" + std::to_string(m));
    const fs::path inside = java->lexically_relative(unpacked.path());
    if (auto placed = move_into_place(unpacked, target, m); !placed) {
        return std::unexpected(placed.error());
    }
    return target / inside;
}

}  // namespace java
