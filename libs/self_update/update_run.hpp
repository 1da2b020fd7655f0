#pragma once
// What the update commands answer and report: the check's UpdateInfo and the install's
// progress, and the install run from the check to the replaced executable.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <tuple>

#include "json/record.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"
#include "self_update/updater.hpp"

namespace self_update {

struct UpdateInfo {
    bool available = false;
    std::string version;
    std::string current_version;
    std::optional<std::string> notes;
};

struct UpdaterProgress {
    std::string operation_id;
    std::uint64_t downloaded = 0;
    std::optional<std::uint64_t> total;
    bool done = false;
    bool installing = false;
    friend bool operator==(const UpdaterProgress&, const UpdaterProgress&) = default;
};

// Builds the updater and asks it for a newer release.
std::expected<UpdateInfo, std::string> check_for_update(UpdaterConfig config);

inline constexpr const char* kNoUpdate = "No update available";
inline constexpr const char* kCancelledText = "the operation was cancelled";

// Builds the updater, checks, downloads with one progress report per chunk (the stop looked at
// every tick), looks at the stop once more, reports `installing` and installs. Returns once the
// executable is replaced; the `done` report is the caller's, which may restart instead.
std::expected<void, std::string> download_and_install(
    UpdaterConfig config, const std::string& operation_id, const runtime::StopToken& stop,
    const runtime::ProgressSink<UpdaterProgress>& progress);

}  // namespace self_update

template <>
struct json::Record<self_update::UpdateInfo> {
    using T = self_update::UpdateInfo;
    static constexpr std::string_view name = "UpdateInfo";
    static constexpr auto fields =
        std::tuple{field("available", &T::available, Presence::Required),
                   field("version", &T::version, Presence::Required),
                   field("current_version", &T::current_version, Presence::Required),
                   field("notes", &T::notes, Presence::Optional)};
};

template <>
struct json::Record<self_update::UpdaterProgress> {
    using T = self_update::UpdaterProgress;
    static constexpr std::string_view name = "UpdaterProgress";
    static constexpr auto fields = std::tuple{
        field("operation_id", &T::operation_id, Presence::Required),
        field("downloaded", &T::downloaded, Presence::Required),
        field("total", &T::total, Presence::Optional), field("done", &T::done, Presence::Required),
        field("installing", &T::installing, Presence::Required)};
};
