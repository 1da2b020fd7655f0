#pragma once
// An export from start to file: the header completed from the instance, the signer, the
// archive written to a temporary file in the Downloads folder (or the data folder) and given
// the first free name there. Also the bodies of the export commands.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/endpoints.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/export_setup/export_records.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/instance/instance.hpp"

namespace vexora {

// What an export contains when nobody chose: the enabled platform items and the top-level
// nodes ticked by default.
CoreResult<ExportSelection> default_export_selection(const InstanceContext& context);

ExportMeta pack_meta_for_export(const std::filesystem::path& data_dir, const Instance& instance);
// Fails only when the system's random source gives no new key.
CoreResult<UnsupSigner> unsup_signer_for_instance(const std::filesystem::path& data_dir,
                                                  std::string_view instance_id, bool unsup,
                                                  bool sign, std::string_view sign_format);
std::optional<std::string> cached_icon_bytes(const std::filesystem::path& data_dir,
                                             const Instance& instance);

// The path of the written pack, as text. Every export ends at once as Cancelled once `stop` is
// requested, leaving no file.
CoreResult<std::string> export_instance_pack(const CoreContext& core,
                                             const platform::Endpoints& endpoints,
                                             const Instance& instance, ExportFormat format,
                                             ExportMeta header, const ExportSelection& selection,
                                             const UnsupSigner& signer,
                                             const runtime::StopToken& stop = {});
CoreResult<std::string> export_with_selection(
    const CoreContext& core, const platform::Endpoints& endpoints, std::string_view instance_id,
    std::string_view format, ExportSelection selection, std::optional<ExportMeta> header,
    bool unsup, bool sign, std::string_view sign_format, const runtime::StopToken& stop = {});

// The command bodies.
CoreResult<std::string> export_modpack(const CoreContext& core,
                                       const platform::Endpoints& endpoints,
                                       std::string_view instance_id, std::string_view format,
                                       const runtime::StopToken& stop = {});
CoreResult<std::string> run_export_config(const CoreContext& core,
                                          const platform::Endpoints& endpoints,
                                          std::string_view instance_id, std::string_view config_id,
                                          const runtime::StopToken& stop = {});

}  // namespace vexora
