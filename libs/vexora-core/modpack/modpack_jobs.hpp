#pragma once
// The work of the modpack jobs of an existing instance (sync, repair, reinstall, share pull),
// of its update to another pack version, and the small rules of the pack-file install. Each
// runs to its end on the calling thread, polling the cancel check and reporting progress.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "modplatform/client/pack_progress.hpp"
#include "platform/endpoints.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/instance_progress.hpp"
#include "vexora-core/modpack/pack_archive.hpp"
#include "vexora-core/modpack/packwiz_sync.hpp"

namespace vexora {

enum class ModpackWorkerMode {
    Sync,       // packwiz sync, not forced, then the record re-aligned with the pack
    Repair,     // the same, forced
    Reinstall,  // the installed files and packwiz.json deleted, then a forced install
    SharePull,  // a forced install of the share's pack, then the published baseline
};

// One job of the mode. Sync, Repair and Reinstall first load the record, so an id naming no
// instance fails with its load error and writes nothing. Progress follows the packwiz rule.
CoreResult<void> run_modpack_job(const CoreContext& core, const platform::Endpoints& endpoints,
                                 std::string_view instance_id, ModpackWorkerMode mode,
                                 const runtime::StopToken& cancel,
                                 const runtime::ProgressSink<InstanceProgress>& progress);

// Reinstall: the files packwiz.json lists removed (an unreadable state and files that cannot
// be removed are passed over), packwiz.json removed, then a forced install whose state is
// dropped. The record is not re-aligned.
CoreResult<void> reinstall_packwiz_modpack(const CoreContext& core,
                                           const platform::Endpoints& endpoints,
                                           std::string_view instance_id,
                                           const runtime::StopToken& cancel,
                                           const runtime::ProgressSink<InstanceProgress>& progress);

// Share pull: the share's pack installed (forced) with the unsup settings of the share's
// export configuration; with a configuration, the published baseline rebuilt and stored in
// the record's share under its lock. "this instance is not shared" without a share.
CoreResult<void> pull_shared_modpack(const CoreContext& core, const platform::Endpoints& endpoints,
                                     std::string_view instance_id, const runtime::StopToken& cancel,
                                     const runtime::ProgressSink<InstanceProgress>& progress);

// Update of a Modrinth or CurseForge instance to `version_id` (none: its recorded version
// again). After the install, the pack's game version and loader and the new pack source are
// applied to the stored record under its lock; a failed or cancelled install changes no record.
// Progress follows the pack-install rule (the caller's sink sees the raw reports).
CoreResult<void> update_instance_modpack(
    const CoreContext& core, const platform::Endpoints& endpoints, std::string_view instance_id,
    const std::optional<std::string>& version_id, const runtime::StopToken& cancel,
    const runtime::ProgressSink<modplatform::PackProgress>& progress);

// The display name of a pack-file install: `name` unless blank, else the stem of the path's
// last component (a name whose only dot leads keeps it whole) when that is valid UTF-8, else
// "modpack".
std::string install_file_display_name(std::string_view name, std::string_view file_path);

// The pack file, held open to be read where it lies; Io on the path as given.
CoreResult<PackBytes> read_pack_file(const std::filesystem::path& file_path);

}  // namespace vexora
