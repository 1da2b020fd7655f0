#include "app/shell/page_painting.hpp"

#include <cstdlib>
#include <string_view>

#include "platform/file_info.hpp"
#include "platform/folder_listing.hpp"

namespace app::shell {

namespace {

constexpr char kCpuPainting[] = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

bool truthy(const std::optional<std::string>& value) {
    return value && (*value == "1" || *value == "true" || *value == "yes");
}

// Listed with the platform layer's listing, not the standard iterator: that one brings its own
// shared_ptr code, which an exported, sanitised build puts in place of the web engine's and then
// fails the engine's objects' checks.
bool has_entry_starting(const std::filesystem::path& folder, std::string_view prefix) {
    auto listing = platform::FolderListing::open(folder);
    if (!listing) return false;
    while (const auto entry = listing->next())
        if (entry->name.starts_with(prefix)) return true;
    return false;
}

}  // namespace

bool software_gl_only(const EnvironmentLookup& environment, const std::filesystem::path& devices) {
    if (truthy(environment("LIBGL_ALWAYS_SOFTWARE"))) return true;
    if (const auto driver = environment("GALLIUM_DRIVER");
        driver && (*driver == "llvmpipe" || *driver == "softpipe"))
        return true;
    if (platform::path_info(devices / "nvidiactl")) return false;
    return !has_entry_starting(devices / "dri", "renderD");
}

std::optional<EnvironmentSetting> page_painting_setting(const EnvironmentLookup& environment,
                                                        const std::filesystem::path& devices) {
    if (environment(kCpuPainting)) return std::nullopt;
    if (!software_gl_only(environment, devices)) return std::nullopt;
    return EnvironmentSetting{kCpuPainting, "1"};
}

std::optional<std::string> process_environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

void choose_page_painting() {
    // The web process inherits this process's environment when it starts.
    if (auto setting = page_painting_setting(process_environment, "/dev"))
        ::setenv(setting->name.c_str(), setting->value.c_str(), 0);
}

}  // namespace app::shell
