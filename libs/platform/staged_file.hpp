#pragma once
// A file written beside its target under "<name>.part.<pid>.<n>" and renamed over the target
// only once its writer has checked it, so that no reader ever sees half a file under the
// target's name. Until then it is removed when dropped; what a killed process leaves behind,
// remove_stale_part_files finds by the same name rule.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/process_id.hpp"

namespace platform {

class StagedFile {
public:
    // Creates the target's folders and a fresh staged file beside it.
    static std::expected<StagedFile, std::error_code> create(const std::filesystem::path& target);

    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    const std::filesystem::path& path() const { return path_; }
    const std::filesystem::path& target() const { return target_; }
    int fd() const { return fd_; }

    std::expected<void, std::error_code> write(std::string_view bytes);
    // Renames the staged file over the target; from then on it is the target and stays. The
    // descriptor stays open until the object goes.
    std::expected<void, std::error_code> commit();
    // The descriptor, handed over to the caller (after commit, to read what was checked).
    int release_fd();

private:
    StagedFile(std::filesystem::path path, std::filesystem::path target, int fd);
    void discard();

    std::filesystem::path path_;
    std::filesystem::path target_;
    int fd_ = -1;
    bool committed_ = false;
};

// A fresh staged name for `target`, its file name only as UTF-8 text (path_from_text makes it a
// path), for writers that make the file themselves (atomic_replace's temp_name):
// "<name>.part.<pid>.<n>".
std::string staged_name(const std::filesystem::path& target);

// atomic_replace under a staged name and without the sync, for files that a download may
// replace again (game files, pack files): readers never see half a file, and a link at the
// target is followed. The folder must exist.
std::expected<void, std::error_code> write_staged(const std::filesystem::path& target,
                                                  std::string_view bytes);

// The writer's pid of a staged file's name, when the name follows the rule.
std::optional<ProcessId> staged_file_writer(std::string_view name);

// Removes the regular files directly in `folder` whose names follow the staged-file rule and
// whose pid names no running process; everything else stays. Answers how many went; fails
// only when the folder cannot be listed.
std::expected<std::size_t, std::error_code> remove_stale_part_files(
    const std::filesystem::path& folder);
// The same, of the staged files whose target is one of `targets` (file names in `folder`)
// only: where users keep files of their own, a name that looks staged may still be theirs.
std::expected<std::size_t, std::error_code> remove_stale_part_files_of(
    const std::filesystem::path& folder, const std::set<std::string, std::less<>>& targets);

}  // namespace platform
