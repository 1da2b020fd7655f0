#include "self_update/install_place.hpp"

#include <system_error>

namespace self_update {

std::optional<std::filesystem::path> package_mark(const std::filesystem::path& executable) {
    // The running file may be named "vexora (deleted)" once replaced: only its folder counts.
    const std::filesystem::path folder = executable.parent_path();
    if (folder.filename() != "bin") return std::nullopt;
    return folder.parent_path() / "share" / "vexora" / "package-manager";
}

bool managed_by_package_manager(const std::filesystem::path& executable) {
    const auto mark = package_mark(executable);
    if (!mark) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(*mark, ec);
}

}  // namespace self_update
