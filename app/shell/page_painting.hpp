#pragma once
// How the web process paints the page. Where the system's GL is a software rasteriser, the
// engine's GPU painter only emulates a GPU on the CPU: each kind of drawing compiles its own
// shader programs there, at every start, and holds their code and buffers in the web process.
// Painting on the CPU is then both quicker and smaller; compositing stays accelerated either way.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace app::shell {

// An environment variable's value, or nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// This process's environment.
std::optional<std::string> process_environment(const char* name);

struct EnvironmentSetting {
    std::string name;
    std::string value;
};

// Whether GL on this machine can only be a software rasteriser: one is asked for by name
// (LIBGL_ALWAYS_SOFTWARE, or GALLIUM_DRIVER naming llvmpipe or softpipe), or `devices` holds
// neither a DRM render node (dri/renderD*) nor an NVIDIA control device.
bool software_gl_only(const EnvironmentLookup& environment, const std::filesystem::path& devices);

// What to set for the web process before it starts: CPU painting on software GL, unless the
// user has chosen the painting already.
std::optional<EnvironmentSetting> page_painting_setting(const EnvironmentLookup& environment,
                                                        const std::filesystem::path& devices);

// Applies page_painting_setting for this process's environment and /dev. Call before any thread
// starts and before the first web view.
void choose_page_painting();

}  // namespace app::shell
