#pragma once
// Installs or updates a CurseForge pack zip in an instance: the manifest's loader and game
// version, its files through the CurseForge API on the worker pool with hash checks, its
// overrides folder, the removal of files that left the pack, and packwiz.json written once at
// the end. A file that fails is recorded in the state; only faults of the pack as a whole, the
// state file and a cancel fail the call.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "modplatform/client/pack_progress.hpp"
#include "modplatform/curseforge/curseforge_client.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/loader.hpp"
#include "vexora-core/modpack/cf_manifest.hpp"
#include "vexora-core/modpack/installed_pack.hpp"
#include "vexora-core/modpack/pack_archive.hpp"

namespace vexora {

struct CfInstallOptions {
    std::filesystem::path data_dir;
    std::string instance_id;  // also the pack's name when the manifest gives none
    // The state's pack_version and the result's version: the CurseForge file id of a catalog
    // pack, "manual" for a local file.
    std::string version_label;
    std::set<std::string> chosen_optional;  // "{project}:{file}" keys of the optional files chosen
    std::size_t download_concurrency = 16;  // 0 means 1
};

// Runs on the calling thread, which alone calls `on_progress`; the file
// lookups and transfers run on the worker pool. The archive is read where it lies, its manifest
// under kArchiveDocumentLimit.
CoreResult<InstalledPackInfo> install_curseforge_zip(
    const CfInstallOptions& options, PackBytes archive,
    const modplatform::CurseforgeClient& curseforge, const modplatform::ModrinthClient& modrinth,
    const runtime::StopToken& stop,
    const runtime::ProgressSink<modplatform::PackProgress>& on_progress);

struct CfLoaderChoice {
    LoaderKind loader = LoaderKind::Vanilla;
    std::optional<std::string> version;  // absent without a hyphen in the id or without a loader
    friend bool operator==(const CfLoaderChoice&, const CfLoaderChoice&) = default;
};

// The first primary entry of modLoaders, else the first, its id split at the first hyphen:
// the name through parse_loader, the rest verbatim as the version. Vanilla when there is none.
CfLoaderChoice cf_loader_choice(const CfMinecraft& minecraft);

}  // namespace vexora
