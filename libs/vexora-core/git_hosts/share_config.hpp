#pragma once
// The share configuration a pack published by the launcher carries beside its pack.toml
// ("vexora.share.json"): the sharer's pack settings and the export setup, as a new packwiz
// instance takes them over.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "vexora-core/core/core_error.hpp"
#include "vexora-core/export_setup/export_config.hpp"
#include "vexora-core/instance/instance.hpp"
#include "vexora-core/instance/pack_share.hpp"

namespace vexora {

struct SharedPackConfig {
    SharePackParams params;
    ExportConfig export_config;  // id and created_at are not taken over
    friend bool operator==(const SharedPackConfig&, const SharedPackConfig&) = default;
};

// Where the configuration of a pack at `pack_url` would be: the text before the last "/"
// followed by "/vexora.share.json", only for a URL that begins with exactly "http"; none
// otherwise (file: packs, a scheme in capitals, no "/").
std::optional<std::string> share_config_url(std::string_view pack_url);

// The configuration beside the pack (a GET of share_config_url), or none when there is none or
// it cannot be fetched or read; a failure is silent.
std::optional<SharedPackConfig> share_config_beside_pack(std::string_view pack_url);

// Whether a JVM option from a share file would make the JVM start another program or load
// native or agent code (-XX:OnError, -XX:OnOutOfMemoryError, -javaagent:, -agentlib:,
// -agentpath:, -Xrun, and option files: @file, -XX:Flags=, -XX:VMOptionsFile=). The share file
// lies outside the pack's signature.
bool is_unsafe_shared_jvm_arg(std::string_view arg);

// Fills what the instance does not have yet from the params: notes, memory sizes, JVM
// arguments (non-blank entries; unsafe ones dropped with a line in the log naming them), news
// and player-count addresses with their show flags. A value the instance has is never
// replaced; blank texts count as absent.
void apply_share_params_to_instance(Instance& instance, const SharePackParams& params);

// Stores the configuration's export setup as a new export configuration of the instance, under
// a fresh id and the current time.
CoreResult<ExportConfig> save_shared_export_config(const std::filesystem::path& data_dir,
                                                   std::string_view instance_id,
                                                   const ExportConfig& config);

}  // namespace vexora
