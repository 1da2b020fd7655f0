#pragma once
// Installs or updates a Modrinth pack (.mrpack) in one instance: the client's files are
// downloaded in parallel and checked against the index's SHA-512 before they are written,
// the overrides are copied in, files that left the pack are removed, and packwiz.json is
// written once at the end. A file that fails is recorded in the state; only faults of the
// pack as a whole, the state file and a cancel fail the call.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "modplatform/client/pack_progress.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "packwiz/state/manifest.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/loader.hpp"
#include "vexora-core/modpack/installed_pack.hpp"
#include "vexora-core/modpack/pack_archive.hpp"

namespace vexora {

struct MrpackInstallOptions {
    std::filesystem::path data_dir;
    std::string instance_id;  // also the pack's name when the index gives none
    // The state's pack_version and the result's version: the Modrinth version id of a
    // catalog pack, "manual" for a local file.
    std::string version_label;
    std::set<std::string> chosen_optional;  // index paths of the optional files chosen
    std::size_t download_concurrency = 16;  // 0 means 1
};

// Runs on the calling thread, which alone calls `on_progress`; the file transfers run on the worker
// pool. The archive is read where it lies, its index under kArchiveDocumentLimit.
CoreResult<InstalledPackInfo> install_mrpack(
    const MrpackInstallOptions& options, PackBytes archive,
    const modplatform::ModrinthClient& client, const runtime::StopToken& stop,
    const runtime::ProgressSink<modplatform::PackProgress>& on_progress);

// The loader of a pack's dependencies, first present of "neoforge", "forge", "fabric-loader",
// "quilt-loader"; vanilla without a version when none is there.
std::pair<LoaderKind, std::optional<std::string>> mrpack_loader(
    const std::map<std::string, std::string>& dependencies);

// One value of the Modrinth answer to POST /v2/version_files; empty texts when not given.
struct VersionFileIds {
    std::string project_id;
    std::string id;  // the version id
};
using VersionFileAnswer = std::map<std::string, VersionFileIds>;  // by SHA-512 as sent

// One POST of every SHA-512 to /v2/version_files below the Modrinth API. Nothing is sent for
// an empty list; any failure (transport, status, body) gives an empty answer.
VersionFileAnswer lookup_version_files(const modplatform::ModrinthClient& client,
                                       const std::vector<std::string>& sha512s);

// Records one installed file as a managed mod: source "modrinth" with both ids when its
// SHA-512 is a key of the answer (exact text), else "local" without ids.
void record_mrpack_mod(packwiz::Manifest& state, const std::string& path,
                       const std::optional<std::string>& sha512, const VersionFileAnswer& answer);

}  // namespace vexora
