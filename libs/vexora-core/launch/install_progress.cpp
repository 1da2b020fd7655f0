#include "vexora-core/launch/install_progress.hpp"

#include <fmt/format.h>

#include <type_traits>

namespace vexora {

std::optional<InstanceProgress> base_event_progress(const std::string& instance_id, const mossbell::InstallEvent& event) {
    using E = mossbell::InstallEvent;
    return std::visit(
        [&](const auto& e) -> std::optional<InstanceProgress> {
            using T = std::decay_t<decltype(e)>;
            auto record = [&](ProgressStage stage, std::string message, std::uint64_t current = 0,
                              std::uint64_t total = 0) {
                return InstanceProgress{instance_id, stage, std::move(message), current, total};
            };
            if constexpr (std::is_same_v<T, E::LoadVersion>) {
                return record(ProgressStage::LoadingVersion, fmt::format("Loading {}", e.version));
            } else if constexpr (std::is_same_v<T, E::LoadLibraries>) {
                return record(ProgressStage::Downloading, "Resolving libraries");
            } else if constexpr (std::is_same_v<T, E::LoadAssets>) {
                return record(ProgressStage::Downloading, "Resolving assets");
            } else if constexpr (std::is_same_v<T, E::LoadJvm>) {
                return record(ProgressStage::PreparingJvm, fmt::format("Preparing Java {}", e.major_version));
            } else if constexpr (std::is_same_v<T, E::DownloadProgress>) {
                return record(ProgressStage::Downloading, fmt::format("Downloading {}/{} files", e.count, e.total_count),
                              e.count, e.total_count);
            } else if constexpr (std::is_same_v<T, E::ExtractedBinaries>) {
                return record(ProgressStage::PreparingJvm, "Extracted native binaries");
            } else if constexpr (std::is_same_v<T, E::FetchVersion>) {
                return record(ProgressStage::LoadingVersion, fmt::format("Fetching {}", e.version));
            } else {
                return std::nullopt;
            }
        },
        event.value);
}

void report_base_event(const LaunchInstallHandler& handler, const mossbell::InstallEvent& event) {
    if (!handler.progress) return;
    if (auto record = base_event_progress(handler.instance_id, event)) handler.progress(*record);
}

bool handler_is_cancelled(const LaunchInstallHandler& handler) { return handler.cancelled && handler.cancelled(); }

bool is_cancellation(const mossbell::BaseError& error) {
    if (std::holds_alternative<mossbell::BaseError::DownloadResourcesCancelled>(error.value)) return true;
    const auto* download = std::get_if<mossbell::BaseError::Download>(&error.value);
    return download != nullptr && download->batch.cancelled;
}

CoreError installer_failure(bool cancelled, const std::string& debug_rendering) {
    return cancelled ? CoreError::cancelled() : CoreError::process(debug_rendering);
}

CoreError installer_error_to_core_error(const mossbell::MojangError& error) {
    const auto* base = std::get_if<mossbell::BaseError>(&error.value);
    return installer_failure(base != nullptr && is_cancellation(*base), error.debug());
}

}  // namespace vexora
