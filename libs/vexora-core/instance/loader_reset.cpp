#include "vexora-core/instance/loader_reset.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/path_join.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/instance_manifest.hpp"

namespace vexora {

namespace {

bool ascii_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The version comes from a downloaded pack, so it must not choose anything but one version
// folder: no separators, no "..", no hidden or option-like names.
bool plain_version(std::string_view v) {
    if (v.empty() || !ascii_alnum(v.front())) return false;
    return std::ranges::all_of(
        v, [](char c) { return ascii_alnum(c) || c == '.' || c == '+' || c == '_' || c == '-'; });
}

}  // namespace

CoreResult<void> reinstall_loader_files(const InstanceContext& context) {
    auto manifest = load_instance_manifest(context);
    if (!manifest) return std::unexpected(manifest.error());
    const auto& version = manifest->neoforge_version;
    if (!version || !plain_version(*version)) return {};
    // The installers keep game versions here, one folder per version id.
    auto folder =
        platform::checked_join(versions_dir(context.core->data_dir), "neoforge-" + *version);
    if (!folder) return {};
    std::error_code ec;
    if (!std::filesystem::exists(*folder, ec)) return {};
    // A link is removed as a link; what it points to stays.
    std::filesystem::remove_all(*folder, ec);
    if (ec) return std::unexpected(CoreError::io(*folder, ec));
    return {};
}

}  // namespace vexora
