#pragma once
// Writing the pack archive of an export: a .mrpack, a CurseForge zip or a packwiz zip, streamed
// entry by entry into `output`. Deterministic: one time stamp for every entry, mode 0644, no
// owner; entry order and bytes depend only on the input.

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/endpoints.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/export_pack/pack_file_entries.hpp"
#include "vexora-core/export_setup/export_records.hpp"
#include "vexora-core/instance/context.hpp"

namespace vexora {

// The time every entry of one archive carries.
using ArchiveStamp = std::chrono::system_clock::time_point;

// Writes the archive to `output` (created or truncated) and syncs it; on failure `output` is
// removed. `stamp` defaults to the time of the call. Fails with Modpack "zip: {}" /
// "zip write: {}", "packwiz export: {}" / "unsup export: {}", or Serialization "modpack index";
// once `stop` is requested it ends at once as Cancelled, the lookups left undone.
CoreResult<void> build_pack_archive(const InstanceContext& context,
                                    const platform::Endpoints& endpoints, ExportFormat format,
                                    const ExportMeta& header, const ExportSelection& selection,
                                    const std::optional<std::string>& icon,
                                    const UnsupSigner& signer, const std::filesystem::path& output,
                                    std::optional<ArchiveStamp> stamp = std::nullopt,
                                    const runtime::StopToken& stop = {});

// The Modrinth and CurseForge forms: the index file (pretty JSON), "icon.png", then
// "overrides/<path>" once per path; an override that can no longer be read is left out.
CoreResult<void> write_pack_zip(const std::filesystem::path& output, std::string_view index_name,
                                const nlohmann::json& index,
                                const std::vector<PackOverride>& overrides,
                                const std::optional<std::string>& icon, ArchiveStamp stamp,
                                const runtime::StopToken& stop = {});

}  // namespace vexora
