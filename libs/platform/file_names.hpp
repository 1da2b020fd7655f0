#pragma once
// Names in folders moved, linked and removed, one system call each, so that callers keep their
// own order of attempts and fallbacks; and folders made one at a time.

#include <expected>
#include <filesystem>
#include <system_error>

namespace platform {

// Moves `from` to `to` in one step, replacing a file there; onto a folder only when it is empty.
std::expected<void, std::error_code> rename_replacing(const std::filesystem::path& from,
                                                      const std::filesystem::path& to);
// The same, failing with file_exists instead of replacing anything. A file system that cannot
// promise this fails with invalid_argument, a system without it with function_not_supported;
// nothing moved then.
std::expected<void, std::error_code> rename_no_replace(const std::filesystem::path& from,
                                                       const std::filesystem::path& to);
// A second name `link` for the file `existing`; file_exists when the name is taken, and
// operation_not_permitted or not_supported where the file system has no hard links.
std::expected<void, std::error_code> hard_link(const std::filesystem::path& existing,
                                               const std::filesystem::path& link);
// Removes the name itself: a link goes, never what it leads to, and a folder fails.
std::expected<void, std::error_code> remove_file(const std::filesystem::path& file);
// Removes an empty folder.
std::expected<void, std::error_code> remove_folder(const std::filesystem::path& folder);
// Makes one folder, its parent already there, with `mode` less the umask; file_exists when the
// name is taken.
std::expected<void, std::error_code> make_folder(const std::filesystem::path& folder,
                                                 unsigned mode);
// Sets the permission bits exactly, whatever the umask; a link is followed.
std::expected<void, std::error_code> set_permissions(const std::filesystem::path& path,
                                                     unsigned mode);

}  // namespace platform
