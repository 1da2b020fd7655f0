#pragma once
// Writing the pack archive of an export: a .mrpack, a CurseForge zip or a packwiz zip, streamed
// entry by entry into `output`. Deterministic: one time stamp for every entry, mode 0644, no
// owner; entry order and bytes depend only on the input.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexora-core/core/core_error.hpp"
#include "vexora-core/export/export_records.hpp"
#include "vexora-core/export_pack/pack_file_entries.hpp"
#include "vexora-core/instance/context.hpp"

namespace vexora {

// Writes the archive to `output` (created or truncated) and syncs it.
CoreResult<void> build_pack_archive(const InstanceContext& context, ExportFormat format, const ExportMeta& header,
                                    const ExportSelection& selection, const std::optional<std::string>& icon,
                                    const UnsupSigner& signer, const std::filesystem::path& output);

// The Modrinth and CurseForge forms: the index file, "icon.png", then "overrides/<path>" once
// per path.
CoreResult<void> write_pack_zip(const std::filesystem::path& output, std::string_view index_name,
                                const nlohmann::json& index, const std::vector<PackOverride>& overrides,
                                const std::optional<std::string>& icon);

}  // namespace vexora
