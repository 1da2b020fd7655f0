#pragma once
// The commands of an instance's schematic library: its status, listing, adding (import,
// conversion, download), removal, the scan of download folders, opening the folder and
// cancelling a running operation.

#include "app/frame/command.hpp"

namespace app {

// `instanceId`: the SchematicsStatus.
std::expected<BlockingWork, std::string> schematics_status_command(const Args& args,
                                                                   Services& services);
// `instanceId`: the SchematicEntry list.
std::expected<BlockingWork, std::string> list_schematics_command(const Args& args,
                                                                 Services& services);
// `instanceId`, `path`: deletes the file and its records; null.
std::expected<BlockingWork, std::string> remove_schematic_command(const Args& args,
                                                                  Services& services);
// `folders` (texts): the schematic files found, each [name, path, size, time].
std::expected<BlockingWork, std::string> scan_schematic_downloads_command(const Args& args,
                                                                          Services& services);

// The operations below run under an operation id with a cancel flag and report
// schematic://progress; each answers the stored file's path.

// `instanceId`, `path`, optional `targetFormat`, `provider`, `projectId`, `operationId`
// (default "schematic-import-{instanceId}").
std::expected<BlockingWork, std::string> import_schematic_command(const Args& args,
                                                                  Services& services);
// `instanceId`, `path`, `format`, `operationId`.
std::expected<BlockingWork, std::string> convert_schematic_command(const Args& args,
                                                                   Services& services);
// `instanceId`, `provider`, `name`, `format`, optional `operationId` (default
// "schematic-download-{instanceId}").
std::expected<BlockingWork, std::string> download_schematic_command(const Args& args,
                                                                    Services& services);

// `instanceId`, optional `format`: creates and opens the schematic folder; null.
CommandResult open_schematic_folder_command(const Args& args, Services& services);
// `operationId`: sets the operation's flag when one is registered; null.
CommandResult cancel_schematic_operation_command(const Args& args, Services& services);

}  // namespace app
