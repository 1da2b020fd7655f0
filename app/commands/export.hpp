#pragma once
// Export: the export tree, the exports themselves, saved export configurations, the signing key
// and files written into Downloads.

#include <optional>
#include <string>
#include <vector>

#include "app/frame/command.hpp"
#include "vexora-core/content/export_selection.hpp"
#include "vexora-core/export_setup/export_records.hpp"
#include "vexora-core/export_setup/export_wire.hpp"

namespace app {

// The export records as arguments, read whole by their own readers.
using ExportSelectionCodec =
    ValueReaderCodec<vexora::ExportSelection, &vexora::deserialize_ExportSelection_from_value>;
using ExportMetaCodec =
    ValueReaderCodec<vexora::ExportMeta, &vexora::deserialize_ExportMeta_from_value>;
using ExportConfigCodec =
    ValueReaderCodec<vexora::ExportConfig, &vexora::deserialize_ExportConfig_from_value>;

// The two texts most commands here take: the instance id, then one more.
struct ExportFormatArgs {
    std::string instance_id;
    std::string format;
};
struct ExportConfigIdArgs {
    std::string instance_id;
    std::string config_id;
};
struct ExportSelectedArgs {
    std::string instance_id;
    std::string format;
    vexora::ExportSelection selection;
    std::optional<vexora::ExportMeta> meta;
    std::optional<bool> unsup;
    std::optional<bool> sign;
    std::optional<std::string> sign_format;
};
struct SaveExportConfigArgs {
    std::string instance_id;
    vexora::ExportConfig config;
};
struct WriteExportFileArgs {
    std::string name;
    std::string ext;
    std::string contents;
};

Deferred<vexora::ExportTree> export_tree_handler(const InstanceArgs& args, Services& services);
inline constexpr AsyncCommand export_tree_command{export_tree_handler};
// Each export answers the path of the file written; a quit stops it, leaving no file.
DeferredStoppable<std::string> export_modpack_handler(const ExportFormatArgs& args,
                                                      Services& services);
inline constexpr StoppableCommand export_modpack_command{export_modpack_handler};
DeferredStoppable<std::string> export_modpack_selected_handler(const ExportSelectedArgs& args,
                                                               Services& services);
inline constexpr StoppableCommand export_modpack_selected_command{export_modpack_selected_handler};
Deferred<std::vector<vexora::ExportConfig>> list_export_configs_handler(const InstanceArgs& args,
                                                                        Services& services);
inline constexpr AsyncCommand list_export_configs_command{list_export_configs_handler};
Deferred<vexora::ExportConfig> save_export_config_handler(const SaveExportConfigArgs& args,
                                                          Services& services);
inline constexpr AsyncCommand save_export_config_command{save_export_config_handler};
Deferred<void> delete_export_config_handler(const ExportConfigIdArgs& args, Services& services);
inline constexpr AsyncCommand delete_export_config_command{delete_export_config_handler};
DeferredStoppable<std::string> run_export_config_handler(const ExportConfigIdArgs& args,
                                                         Services& services);
inline constexpr StoppableCommand run_export_config_command{run_export_config_handler};
Deferred<std::string> unsup_public_key_handler(const ExportFormatArgs& args, Services& services);
inline constexpr AsyncCommand unsup_public_key_command{unsup_public_key_handler};
Deferred<std::string> regenerate_unsup_key_handler(const ExportFormatArgs& args,
                                                   Services& services);
inline constexpr AsyncCommand regenerate_unsup_key_command{regenerate_unsup_key_handler};
Deferred<std::string> write_export_file_handler(const WriteExportFileArgs& args,
                                                Services& services);
inline constexpr AsyncCommand write_export_file_command{write_export_file_handler};

}  // namespace app

template <>
struct json::Record<app::ExportFormatArgs> {
    using T = app::ExportFormatArgs;
    static constexpr auto fields =
        std::tuple{field("instanceId", &T::instance_id, Presence::Required),
                   field("format", &T::format, Presence::Required)};
};
template <>
struct json::Record<app::ExportConfigIdArgs> {
    using T = app::ExportConfigIdArgs;
    static constexpr auto fields =
        std::tuple{field("instanceId", &T::instance_id, Presence::Required),
                   field("configId", &T::config_id, Presence::Required)};
};
// Read one by one in this order, so a fault is named for the first bad argument.
template <>
struct json::Record<app::ExportSelectedArgs> {
    using T = app::ExportSelectedArgs;
    static constexpr auto fields =
        std::tuple{field("instanceId", &T::instance_id, Presence::Required),
                   field("format", &T::format, Presence::Required),
                   field<app::ExportSelectionCodec>("selection", &T::selection, Presence::Required),
                   field<app::ExportMetaCodec>("meta", &T::meta, Presence::Optional),
                   field("unsup", &T::unsup, Presence::Optional),
                   field("sign", &T::sign, Presence::Optional),
                   field("signFormat", &T::sign_format, Presence::Optional)};
};
template <>
struct json::Record<app::SaveExportConfigArgs> {
    using T = app::SaveExportConfigArgs;
    static constexpr auto fields =
        std::tuple{field("instanceId", &T::instance_id, Presence::Required),
                   field<app::ExportConfigCodec>("config", &T::config, Presence::Required)};
};
template <>
struct json::Record<app::WriteExportFileArgs> {
    using T = app::WriteExportFileArgs;
    static constexpr auto fields = std::tuple{field("name", &T::name, Presence::Required),
                                              field("ext", &T::ext, Presence::Required),
                                              field("contents", &T::contents, Presence::Required)};
};
