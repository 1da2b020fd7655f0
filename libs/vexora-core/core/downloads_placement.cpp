#include "vexora-core/core/downloads_placement.hpp"

#include <fmt/format.h>

#include <chrono>
#include <string>

#include "platform/file_info.hpp"
#include "platform/file_names.hpp"
#include "platform/known_folders.hpp"
#include "platform/path_text.hpp"
#include "platform/staged_file.hpp"
#include "utf8/utf8_text.hpp"

namespace vexora {

namespace {

// Fails with file_exists when the name is taken. Without RENAME_NOREPLACE support on the file
// system, a hard link gives the same no-replace guarantee; without hard links either (FAT), a
// look before the rename is the best there is.
std::expected<void, std::error_code> rename_no_replace(const std::filesystem::path& from,
                                                       const std::filesystem::path& to) {
    auto renamed = platform::rename_no_replace(from, to);
    if (renamed || (renamed.error() != std::errc::invalid_argument &&
                    renamed.error() != std::errc::function_not_supported))
        return renamed;
    auto linked = platform::hard_link(from, to);
    if (linked) {
        (void)platform::remove_file(from);
        return linked;
    }
    if (linked.error() != std::errc::operation_not_permitted &&
        linked.error() != std::errc::not_supported)
        return linked;
    if (platform::path_info(to, platform::Links::no_follow))
        return std::unexpected(std::make_error_code(std::errc::file_exists));
    return platform::rename_replacing(from, to);
}

}  // namespace

std::filesystem::path temporary_beside(const std::filesystem::path& folder, std::string_view name) {
    return folder /
           platform::path_from_text("." + platform::staged_name(platform::path_from_text(name)));
}

std::filesystem::path downloads_or_data_dir(const std::filesystem::path& data_dir) {
    auto downloads = platform::downloads_dir();
    std::error_code ec;
    if (downloads && utf8::is_well_formed(platform::path_text(*downloads)) &&
        std::filesystem::is_directory(*downloads, ec))
        return *downloads;
    return data_dir;
}

std::expected<std::filesystem::path, std::error_code> place_without_replacing(
    const std::filesystem::path& finished, const std::filesystem::path& folder,
    std::string_view stem, std::string_view extension, unsigned first_counter) {
    for (unsigned n = first_counter - 1;; ++n) {
        std::string name = n == first_counter - 1 ? fmt::format("{}{}", stem, extension)
                                                  : fmt::format("{} ({}){}", stem, n, extension);
        std::filesystem::path target = folder / platform::path_from_text(name);
        auto placed = rename_no_replace(finished, target);
        if (placed) return target;
        if (placed.error() != std::errc::file_exists) return std::unexpected(placed.error());
    }
}

}  // namespace vexora
