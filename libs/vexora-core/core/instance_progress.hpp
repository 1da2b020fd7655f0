#pragma once
// The one progress record of long jobs, sent as launch://progress, modpack://progress and
// pack://progress.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "json/record.hpp"

namespace vexora {

enum class ProgressStage {
    Resolving,
    CheckingUpdates,
    SyncingModpack,
    LoadingVersion,
    Downloading,
    PreparingJvm,
    InstallingLoader,
    Launching,
    Running,
};

struct InstanceProgress {
    std::string instance_id;  // or the operation id of a job without an instance yet
    ProgressStage stage = ProgressStage::Resolving;
    std::string message;
    std::uint64_t current = 0;
    std::uint64_t total = 0;
    friend bool operator==(const InstanceProgress&, const InstanceProgress&) = default;
};

}  // namespace vexora

template <>
struct json::Enum<vexora::ProgressStage> {
    static constexpr std::array<std::string_view, 9> names{
        "resolving",     "checking_updates",  "syncing_modpack", "loading_version", "downloading",
        "preparing_jvm", "installing_loader", "launching",       "running"};
};

template <>
struct json::Record<vexora::InstanceProgress> {
    using T = vexora::InstanceProgress;
    static constexpr std::string_view name = "InstanceProgress";
    static constexpr auto fields = std::tuple{
        field("instance_id", &T::instance_id), field("stage", &T::stage),
        field("message", &T::message), field("current", &T::current), field("total", &T::total)};
};
