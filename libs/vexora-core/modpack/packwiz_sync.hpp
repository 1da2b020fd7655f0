#pragma once
// The sync of a packwiz instance: an installer run on its game folder, then the instance
// record brought into line with the loader and game version that the pack's pack.toml names.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "modplatform/client/http_client.hpp"
#include "modplatform/client/pack_progress.hpp"
#include "packwiz/formats/pack_file.hpp"
#include "packwiz/installer/install_request.hpp"
#include "packwiz/state/manifest.hpp"
#include "platform/endpoints.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/instance_progress.hpp"
#include "vexora-core/core/loader.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/instance/instance.hpp"

namespace vexora {

// The first present of neoforge, forge, fabric, quilt decides the kind; its text, when not
// blank after trimming, is the exact version, else stable. Vanilla and stable without any.
std::pair<LoaderKind, LoaderVersion> loader_from_pack_versions(const packwiz::Pack& pack);

// The sink handed to the installer: each report as an InstanceProgress of the instance, stage
// checking_updates for phase 0, syncing_modpack otherwise, current and total both 0 when total
// is 0. Holds copies only, so any thread may call it.
runtime::ProgressSink<modplatform::PackProgress> relay_sync_progress(
    std::string instance_id, runtime::ProgressSink<InstanceProgress> sink);

// What one installer run of the context gets: the client with its worker count (the context's
// download concurrency, 0 run as 1) and the request (game folder, state file, choices, the
// CurseForge CDN of `endpoints`).
struct PackwizRun {
    modplatform::PackwizClient client;
    packwiz::InstallRequest request;
};
PackwizRun packwiz_run_for(const InstanceContext& context, const platform::Endpoints& endpoints);

// One installer run for the context; the new state, already saved, or the converted error.
// A context without a data folder (or with an id that names no folder) is refused.
CoreResult<packwiz::Manifest> run_packwiz_install(
    const InstanceContext& context, const platform::Endpoints& endpoints, bool force,
    const runtime::StopToken& cancel,
    const runtime::ProgressSink<modplatform::PackProgress>& progress);

// Applies the pack's loader and versions to the record: a new loader kind brings its version;
// a locked record also takes the pack's minecraft (when named) and loader version. True when
// anything changed.
bool realign_instance(Instance& instance, const packwiz::Pack& pack);

// The re-alignment alone: fetches pack.toml again and applies realign_instance to the stored
// record under its lock. Every failure leaves the record as it was and is not reported.
void sync_instance_from_pack(const CoreContext& core, std::string_view instance_id);

// The installer run (forced for a repair), then the re-alignment. Fails only when the run does.
CoreResult<void> sync_packwiz_modpack(const CoreContext& core, const platform::Endpoints& endpoints,
                                      std::string_view instance_id, bool force,
                                      const runtime::StopToken& cancel,
                                      const runtime::ProgressSink<InstanceProgress>& progress);

}  // namespace vexora
