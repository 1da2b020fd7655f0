#include "vexora-core/core/downloads_placement.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/known_folders.hpp"
#include "platform/staged_file.hpp"
#include "vexora-core/core/text.hpp"

namespace vexora {

namespace {

// -1 with errno EEXIST when the name is taken. Without RENAME_NOREPLACE support on the file
// system, a hard link gives the same no-replace guarantee; without hard links either (FAT), a
// look before the rename is the best there is.
int rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP) return -1;
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

std::filesystem::path temporary_beside(const std::filesystem::path& folder, std::string_view name) {
    return folder / ("." + platform::staged_name(std::string(name)));
}

std::filesystem::path downloads_or_data_dir(const std::filesystem::path& data_dir) {
    auto downloads = platform::downloads_dir();
    std::error_code ec;
    if (downloads && utf8_lossy(downloads->native()) == downloads->native() &&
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
        std::filesystem::path target = folder / name;
        if (rename_no_replace(finished, target) == 0) return target;
        if (errno != EEXIST)
            return std::unexpected(std::error_code(errno, std::generic_category()));
    }
}

}  // namespace vexora
