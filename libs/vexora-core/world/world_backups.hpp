#pragma once
// Backups and exports of a world: the world folder zipped into the instance's backups folder
// under a local-time name, or into Downloads under a cleaned name, and the list of backups.
// Archives are streamed into a temporary file beside their target and renamed into place once
// complete, so a big world never sits in memory and no partial archive has the final name.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

struct WorldBackupEntry {
    std::string filename;
    std::uint64_t size_bytes = 0;
    std::int64_t modified = 0;  // ms since 1970 UTC; 0 before 1970
};

// <saves>/<world> when the name is safe and the path (links followed) is a folder; else
// "invalid world folder" or "world not found". Touches nothing.
CoreResult<std::filesystem::path> world_folder_to_zip(const std::filesystem::path& saves,
                                                      std::string_view world);

// Writes the zip of every regular file below <saves>/<world> into `archive` (created or
// truncated): entries named by their path below `saves` with "/" (marked UTF-8 whatever the
// locale), deflate level 6, mode 0644, every entry stamped with `stamp` as UTC, no folder
// entries, links neither followed nor stored, unreadable files left out. On failure `archive`
// is removed.
CoreResult<void> zip_world_folder(const std::filesystem::path& saves, std::string_view world,
                                  const std::filesystem::path& archive,
                                  std::chrono::system_clock::time_point stamp);

// "{world}_{%Y-%m-%d_%H-%M-%S in local time}.zip"; fails with "No such local time".
CoreResult<std::string> backup_file_name(std::string_view world,
                                         std::chrono::system_clock::time_point now);

// The world name with every character but Unicode letters and digits as "-", outer "-" trimmed,
// then ".zip".
std::string export_file_name(std::string_view world);

// Zips the world into the instance's backups folder; answers the file name. A name clash within
// one second replaces the earlier backup.
CoreResult<std::string> backup_world(const std::filesystem::path& data_dir,
                                     std::string_view instance_id, std::string_view world);

// Zips the world into Downloads (else the data folder) under its export name, adding " (1)",
// " (2)", ... before ".zip" rather than replacing a file; answers the path written.
CoreResult<std::string> export_world(const std::filesystem::path& data_dir,
                                     std::string_view instance_id, std::string_view world);

// The ".zip" entries (ASCII case ignored) of the backups folder, newest first (stable). An id
// that names no folder, or no backups folder, gives an empty list.
std::vector<WorldBackupEntry> list_world_backups(const std::filesystem::path& data_dir,
                                                 std::string_view instance_id);

}  // namespace vexora

template <>
struct json::Record<vexora::WorldBackupEntry> {
    using T = vexora::WorldBackupEntry;
    static constexpr std::string_view name = "WorldBackupEntry";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        json::field("filename", &T::filename, json::Presence::Required),
        json::field("size_bytes", &T::size_bytes), json::field("modified", &T::modified)};
};
