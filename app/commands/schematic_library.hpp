#pragma once
// The commands of an instance's schematic library: its status, listing, adding (import,
// conversion, download), removal, the scan of download folders, opening the folder and
// cancelling a running operation.

#include "app/frame/command.hpp"
#include "vexora-core/schematic/schematic_commands.hpp"
#include "vexora-core/schematic/schematic_formats.hpp"
#include "vexora-core/schematic/schematic_listing.hpp"

namespace app {

struct RemoveSchematicArgs {
    std::string instance_id;
    std::string path;
};

struct ScanSchematicDownloadsArgs {
    std::vector<std::string> folders;
};

struct ImportSchematicArgs {
    std::string instance_id;
    std::string path;
    std::optional<std::string> target_format;
    std::optional<std::string> provider;
    std::optional<std::string> project_id;
    std::optional<std::string> operation_id;
};

struct ConvertSchematicArgs {
    std::string instance_id;
    std::string path;
    std::string format;
    std::string operation_id;
};

struct DownloadSchematicArgs {
    std::string instance_id;
    std::string provider;
    std::string name;
    std::string format;
    std::optional<std::string> operation_id;
};

struct OpenSchematicFolderArgs {
    std::string instance_id;
    std::optional<std::string> format;
};

struct CancelSchematicOperationArgs {
    std::string operation_id;
};

// `instanceId`: the SchematicsStatus.
Deferred<vexora::SchematicsStatus> schematics_status_handler(const InstanceArgs& args,
                                                             Services& services);
inline constexpr AsyncCommand schematics_status_command{schematics_status_handler};
// `instanceId`: the SchematicEntry list.
Deferred<std::vector<vexora::SchematicEntry>> list_schematics_handler(const InstanceArgs& args,
                                                                      Services& services);
inline constexpr AsyncCommand list_schematics_command{list_schematics_handler};
// `instanceId`, `path`: deletes the file and its records; null.
Deferred<void> remove_schematic_handler(const RemoveSchematicArgs& args, Services& services);
inline constexpr AsyncCommand remove_schematic_command{remove_schematic_handler};
// `folders` (texts): the schematic files found, each [name, path, size, time].
Deferred<std::vector<vexora::SchematicDownloadFile>> scan_schematic_downloads_handler(
    const ScanSchematicDownloadsArgs& args, Services& services);
inline constexpr AsyncCommand scan_schematic_downloads_command{scan_schematic_downloads_handler};

// The operations below run under an operation id with a cancel flag and report
// schematic://progress; each answers the stored file's path.

// `instanceId`, `path`, optional `targetFormat`, `provider`, `projectId`, `operationId`
// (default "schematic-import-{instanceId}").
DeferredJob<std::string> import_schematic_handler(const ImportSchematicArgs& args,
                                                  Services& services);
inline constexpr CancellableCommand import_schematic_command{import_schematic_handler};
// `instanceId`, `path`, `format`, `operationId`.
DeferredJob<std::string> convert_schematic_handler(const ConvertSchematicArgs& args,
                                                   Services& services);
inline constexpr CancellableCommand convert_schematic_command{convert_schematic_handler};
// `instanceId`, `provider`, `name`, `format`, optional `operationId` (default
// "schematic-download-{instanceId}").
DeferredJob<std::string> download_schematic_handler(const DownloadSchematicArgs& args,
                                                    Services& services);
inline constexpr CancellableCommand download_schematic_command{download_schematic_handler};

// `instanceId`, optional `format`: creates and opens the schematic folder; null.
Answer<void> open_schematic_folder_handler(const OpenSchematicFolderArgs& args, Services& services);
inline constexpr SyncCommand open_schematic_folder_command{open_schematic_folder_handler};
// `operationId`: sets the operation's flag when one is registered; null.
Answer<void> cancel_schematic_operation_handler(const CancelSchematicOperationArgs& args,
                                                Services& services);
inline constexpr SyncCommand cancel_schematic_operation_command{cancel_schematic_operation_handler};

}  // namespace app

template <>
struct json::Record<app::RemoveSchematicArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::RemoveSchematicArgs::instance_id, json::Presence::Required),
        json::field("path", &app::RemoveSchematicArgs::path, json::Presence::Required)};
};

template <>
struct json::Record<app::ScanSchematicDownloadsArgs> {
    static constexpr auto fields = std::tuple{json::field(
        "folders", &app::ScanSchematicDownloadsArgs::folders, json::Presence::Required)};
};

template <>
struct json::Record<app::ImportSchematicArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::ImportSchematicArgs::instance_id, json::Presence::Required),
        json::field("path", &app::ImportSchematicArgs::path, json::Presence::Required),
        json::field("targetFormat", &app::ImportSchematicArgs::target_format,
                    json::Presence::Optional),
        json::field("provider", &app::ImportSchematicArgs::provider, json::Presence::Optional),
        json::field("projectId", &app::ImportSchematicArgs::project_id, json::Presence::Optional),
        json::field("operationId", &app::ImportSchematicArgs::operation_id,
                    json::Presence::Optional)};
};

template <>
struct json::Record<app::ConvertSchematicArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::ConvertSchematicArgs::instance_id,
                    json::Presence::Required),
        json::field("path", &app::ConvertSchematicArgs::path, json::Presence::Required),
        json::field("format", &app::ConvertSchematicArgs::format, json::Presence::Required),
        json::field("operationId", &app::ConvertSchematicArgs::operation_id,
                    json::Presence::Required)};
};

template <>
struct json::Record<app::DownloadSchematicArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::DownloadSchematicArgs::instance_id,
                    json::Presence::Required),
        json::field("provider", &app::DownloadSchematicArgs::provider, json::Presence::Required),
        json::field("name", &app::DownloadSchematicArgs::name, json::Presence::Required),
        json::field("format", &app::DownloadSchematicArgs::format, json::Presence::Required),
        json::field("operationId", &app::DownloadSchematicArgs::operation_id,
                    json::Presence::Optional)};
};

template <>
struct json::Record<app::OpenSchematicFolderArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::OpenSchematicFolderArgs::instance_id,
                    json::Presence::Required),
        json::field("format", &app::OpenSchematicFolderArgs::format, json::Presence::Optional)};
};

template <>
struct json::Record<app::CancelSchematicOperationArgs> {
    static constexpr auto fields = std::tuple{json::field(
        "operationId", &app::CancelSchematicOperationArgs::operation_id, json::Presence::Required)};
};
