#pragma once
// What a pack asks of the user before its install: its optional and blocked files, and the
// files the user downloaded by hand.

#include "app/frame/command.hpp"
#include "vexora-core/modpack/manual_downloads.hpp"
#include "vexora-core/modpack/preflight.hpp"

namespace app {

struct PreflightModpackArgs {
    std::string source;
    std::string project_id;
    std::string version_id;
};

struct PreflightModpackFileArgs {
    std::string file_path;
    std::string source;
};

struct ScanManualModsArgs {
    std::vector<std::string> folders;
    std::vector<vexora::ManualWant> wanted;
};

struct ValidateManualModArgs {
    std::string path;
    std::optional<std::string> sha1;
};

DeferredJob<vexora::ModpackPreflight> preflight_modpack_handler(const PreflightModpackArgs& args,
                                                                Services& services);
inline constexpr CancellableCommand preflight_modpack_command{preflight_modpack_handler};
Deferred<vexora::ModpackPreflight> preflight_modpack_file_handler(
    const PreflightModpackFileArgs& args, Services& services);
inline constexpr AsyncCommand preflight_modpack_file_command{preflight_modpack_file_handler};
Deferred<std::vector<vexora::ManualFound>> scan_manual_mods_handler(const ScanManualModsArgs& args,
                                                                    Services& services);
inline constexpr AsyncCommand scan_manual_mods_command{scan_manual_mods_handler};
Deferred<bool> validate_manual_mod_handler(const ValidateManualModArgs& args, Services& services);
inline constexpr AsyncCommand validate_manual_mod_command{validate_manual_mod_handler};

}  // namespace app

template <>
struct json::Record<app::PreflightModpackArgs> {
    static constexpr auto fields = std::tuple{
        json::field("source", &app::PreflightModpackArgs::source, json::Presence::Required),
        json::field("projectId", &app::PreflightModpackArgs::project_id, json::Presence::Required),
        json::field("versionId", &app::PreflightModpackArgs::version_id, json::Presence::Required)};
};

template <>
struct json::Record<app::PreflightModpackFileArgs> {
    static constexpr auto fields = std::tuple{
        json::field("filePath", &app::PreflightModpackFileArgs::file_path,
                    json::Presence::Required),
        json::field("source", &app::PreflightModpackFileArgs::source, json::Presence::Required)};
};

template <>
struct json::Record<app::ScanManualModsArgs> {
    static constexpr auto fields = std::tuple{
        json::field("folders", &app::ScanManualModsArgs::folders, json::Presence::Required),
        json::field("wanted", &app::ScanManualModsArgs::wanted, json::Presence::Required)};
};

template <>
struct json::Record<app::ValidateManualModArgs> {
    static constexpr auto fields = std::tuple{
        json::field("path", &app::ValidateManualModArgs::path, json::Presence::Required),
        json::field("sha1", &app::ValidateManualModArgs::sha1, json::Presence::Optional)};
};
