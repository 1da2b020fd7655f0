/*
 * Turns installer events into launch progress records, and installer errors into core errors. An
 * event reaches a handler's on_event, which passes it through the mapping function for its loader
 * family and sends the record, if there is one, to the sink. The forge and fabric mappings pick
 * out their own loader events first and hand everything else to base_event_progress, so shared
 * events read the same in every kind of launch. Handlers keep only a reference to the
 * LaunchInstallHandler, which must outlive them.
 */
#include "vexora-core/launch/install_progress.hpp"

#include <fmt/format.h>

#include <type_traits>

namespace vexora {

std::optional<InstanceProgress> base_event_progress(const std::string& instance_id,
                                                    const mossbell::InstallEvent& event) {
    using E = mossbell::InstallEvent;
    // The branch is chosen at compile time for each event type. The lambda spells out its return
    // type because std::visit needs one common type, while the branches return either a record or
    // nullopt.
    return std::visit(
        [&](const auto& e) -> std::optional<InstanceProgress> {
            using T = std::decay_t<decltype(e)>;
            // Counts default to 0, so only DownloadProgress carries real ones: count 3 of
            // total_count 10 gives "Downloading 3/10 files" with current 3 and total 10.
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
                return record(ProgressStage::PreparingJvm,
                              fmt::format("Preparing Java {}", e.major_version));
            } else if constexpr (std::is_same_v<T, E::DownloadProgress>) {
                return record(ProgressStage::Downloading,
                              fmt::format("Downloading {}/{} files", e.count, e.total_count),
                              e.count, e.total_count);
            } else if constexpr (std::is_same_v<T, E::ExtractedBinaries>) {
                return record(ProgressStage::PreparingJvm, "Extracted native binaries");
            } else if constexpr (std::is_same_v<T, E::FetchVersion>) {
                return record(ProgressStage::LoadingVersion, fmt::format("Fetching {}", e.version));
            } else {
                // An event type added to the variant later also lands here: it compiles without a
                // warning and shows nothing until it gets a branch.
                return std::nullopt;
            }
        },
        event.value);
}

void report_base_event(const LaunchInstallHandler& handler, const mossbell::InstallEvent& event) {
    // Checked first, so no message is formatted when there is no sink to take it.
    if (!handler.progress) return;
    if (auto record = base_event_progress(handler.instance_id, event)) handler.progress(*record);
}

std::optional<InstanceProgress> forge_event_progress(const std::string& instance_id,
                                                     const mossbell::InstallEvent& event) {
    using L = mossbell::LoaderEvents;
    // Loader steps have no measurable size, so current and total are both 0.
    auto loader = [&](std::string message) {
        return InstanceProgress{instance_id, ProgressStage::InstallingLoader, std::move(message), 0,
                                0};
    };
    return std::visit(
        [&](const auto& e) -> std::optional<InstanceProgress> {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, L::Installing>) {
                return loader("Installing mod loader");
            } else if constexpr (std::is_same_v<T, L::FetchInstaller>) {
                // The same words for Forge and NeoForge.
                return loader(fmt::format("Fetching NeoForge installer {}", e.version));
            } else if constexpr (std::is_same_v<T, L::InstallingGame>) {
                return loader("Installing base game");
            } else if constexpr (std::is_same_v<T, L::FetchLibraries>) {
                return loader("Fetching loader libraries");
            } else if constexpr (std::is_same_v<T, L::RunProcessor>) {
                return loader(fmt::format("Running processor {}", e.name.text()));
            } else if constexpr (std::is_same_v<T, L::Installed>) {
                return loader("Mod loader installed");
            } else {
                // Passes the whole event rather than e, because base_event_progress does its own
                // visit over the variant.
                return base_event_progress(instance_id, event);
            }
        },
        event.value);
}

std::optional<InstanceProgress> fabric_event_progress(const std::string& instance_id,
                                                      const mossbell::InstallEvent& event) {
    // Only one event type is special here, so a single get_if replaces the visit. Loader version
    // 0.15.0 and game version 1.20.1 give "Fetching loader 0.15.0 for 1.20.1".
    if (const auto* fetch = std::get_if<mossbell::LoaderEvents::FetchLoader>(&event.value))
        return InstanceProgress{
            instance_id, ProgressStage::InstallingLoader,
            fmt::format("Fetching loader {} for {}", fetch->loader_version, fetch->game_version), 0,
            0};
    return base_event_progress(instance_id, event);
}

void ForgeProgressHandler::on_event(mossbell::InstallEvent& event) {
    if (!handler_.progress) return;
    if (auto record = forge_event_progress(handler_.instance_id, event)) handler_.progress(*record);
}

void FabricProgressHandler::on_event(mossbell::InstallEvent& event) {
    if (!handler_.progress) return;
    if (auto record = fabric_event_progress(handler_.instance_id, event))
        handler_.progress(*record);
}

// A stop can surface in two forms: as its own error alternative, or as a Download error whose
// batch is flagged cancelled. A Download error without that flag is an ordinary failure.
bool is_cancellation(const mossbell::BaseError& error) {
    if (std::holds_alternative<mossbell::BaseError::DownloadResourcesCancelled>(error.value))
        return true;
    const auto* download = std::get_if<mossbell::BaseError::Download>(&error.value);
    return download != nullptr && download->batch.cancelled;
}

// The rendering is dropped on cancellation, so a stop the user asked for does not show up as a
// process failure.
CoreError installer_failure(bool cancelled, const std::string& debug_rendering) {
    return cancelled ? CoreError::cancelled() : CoreError::process(debug_rendering);
}

CoreError installer_error_to_core_error(const mossbell::MojangError& error) {
    // Only a wrapped BaseError can count as a cancellation; every other alternative leaves base
    // null and becomes a process error.
    const auto* base = std::get_if<mossbell::BaseError>(&error.value);
    return installer_failure(base != nullptr && is_cancellation(*base), error.debug());
}

}  // namespace vexora
