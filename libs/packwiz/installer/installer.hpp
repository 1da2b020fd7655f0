#pragma once
// Installs a packwiz pack into an instance's game folder, or brings an earlier install up to
// date: only what changed is downloaded, files that left the pack are removed, and the install
// state (packwiz.json) records what is on disk.

#include <functional>

#include "modplatform/client/http_client.hpp"
#include "modplatform/client/pack_progress.hpp"
#include "modplatform/error/pack_error.hpp"
#include "packwiz/installer/install_request.hpp"
#include "packwiz/state/manifest.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"

namespace packwiz {

// `progress` is called on the caller's thread only.
// Gives the new state, or the previous one unchanged when the pack is up to date.
modplatform::PackResult<Manifest> install_packwiz_pack(
    const modplatform::PackwizClient& client, const InstallRequest& request, bool force,
    const runtime::StopToken& stop,
    const runtime::ProgressSink<modplatform::PackProgress>& progress);

}  // namespace packwiz
