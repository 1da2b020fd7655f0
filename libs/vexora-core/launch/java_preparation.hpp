#pragma once
// The Temurin runtime a launch prepares when the instance leaves Java to the launcher ("auto").
// Nothing here fails a launch: without metadata the built-in table gives the Java major, and
// without a runtime the installer's own policy finds Java.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/endpoints.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/launch/launch_context.hpp"

namespace vexora {

// True when the instance has no Java path of its own and its effective policy is exactly "auto".
bool wants_prepared_java(const Instance& instance, const LauncherSettings& settings);

// The Java major the game version's metadata asks for, fetched through the version manifest
// with a short time limit; none on any failure.
std::optional<std::uint32_t> metadata_java_major(const platform::Endpoints& endpoints,
                                                 std::string_view game_version);

// Emits "Preparing Java {}" and answers the runtime's Java executable, or none when it could
// not be installed. A stop ends the runtime's download at once, answering none.
std::optional<std::filesystem::path> prepare_launch_java(
    const LaunchContext& context, const platform::Endpoints& endpoints,
    const runtime::StopToken& stop, const runtime::ProgressSink<InstanceProgress>& progress);

}  // namespace vexora
