#pragma once
// vexora.share.json, the share configuration at the root of a share repository: the export
// configuration the pack was published with, its keys at the top level, then the pack
// parameters under "params". Also the share parameters of an instance's share record.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "vexora-core/core/core_error.hpp"
#include "vexora-core/export_setup/export_records.hpp"
#include "vexora-core/instance/pack_share.hpp"

namespace vexora {

struct SharedConfigFile {
    ExportConfig config;
    SharePackParams params;
    friend bool operator==(const SharedConfigFile&, const SharedConfigFile&) = default;
};

// The file's text: pretty, two spaces, the config's eleven keys then "params"; no final line break.
std::string serialize_SharedConfigFile(const SharedConfigFile& file);
// The whole text read, or the reader's message followed by " at line {} column {}". Callers
// add their own context ("share config").
std::expected<SharedConfigFile, std::string> deserialize_SharedConfigFile(std::string_view text);

// The share parameters of an instance; the empty parameters when it has no share record.
CoreResult<SharePackParams> instance_share_params(const std::filesystem::path& data_dir,
                                                  std::string_view instance_id);
// Replaces share.params as a whole (nothing trimmed or checked); an instance without a share
// record is left untouched.
CoreResult<void> set_instance_share_params(const std::filesystem::path& data_dir,
                                           std::string_view instance_id,
                                           const SharePackParams& params);

}  // namespace vexora
