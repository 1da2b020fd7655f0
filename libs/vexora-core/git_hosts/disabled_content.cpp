#include "vexora-core/git_hosts/disabled_content.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/file_info.hpp"
#include "platform/file_names.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace vexora {

namespace {

namespace fs = std::filesystem;

// The name without its extension when that is exactly "disabled"; a name whose only dot leads
// it (".disabled") has no extension.
std::optional<std::string> enabled_name(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    if (name.substr(dot + 1) != "disabled") return std::nullopt;
    return std::string(name.substr(0, dot));
}

// Moves `from` to `to` only while nothing is at `to`: a plain rename would replace it.
void rename_if_free(const fs::path& from, const fs::path& to) {
    auto renamed = platform::rename_no_replace(from, to);
    // file_exists and the rest: left as it was
    if (renamed || renamed.error() != std::errc::invalid_argument) return;
    // A file system without RENAME_NOREPLACE: check first, then rename.
    auto target = platform::path_info(to, platform::Links::no_follow);
    if (!target && target.error() == std::errc::no_such_file_or_directory)
        (void)platform::rename_replacing(from, to);
}

void enable_in(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return;
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        names.push_back(platform::path_text(it->path().filename()));
    }
    // Listing order is the file system's; sorted, the outcome does not depend on it.
    std::ranges::sort(names);
    for (const auto& name : names)
        if (auto target = enabled_name(name))
            rename_if_free(folder / platform::path_from_text(name),
                           folder / platform::path_from_text(*target));
}

}  // namespace

void enable_disabled_content(const InstanceContext& context) {
    if (context.core == nullptr) return;
    const auto game = game_dir(context.core->data_dir, context.instance_id);
    if (!game) return;
    for (const char* folder : {"mods", "resourcepacks", "shaderpacks"})
        enable_in(*game / platform::path_from_text(folder));
}

}  // namespace vexora
