#pragma once
// The game's version manifest as the Mojang layer gets it: through the download cache, asked
// for again (conditionally) at each install, with the stored copy serving when the service
// cannot be reached.

#include <expected>
#include <string>

#include "mossbell/moj/error.hpp"
#include "mossbell/moj/installer.hpp"
#include "mossbell/moj_records/manifest.hpp"
#include "platform/endpoints.hpp"
#include "platform/http_client.hpp"
#include "runtime/stop.hpp"

namespace mossbell {

struct LoadedManifest {
    MojangManifest manifest;
    // The fetch failed and the stored copy serves; `problem` says why.
    bool offline = false;
    std::string problem;
};

// <mojang_meta>/mc/game/version_manifest_v2.json.
std::string version_manifest_url(const platform::Endpoints& endpoints);

// The fetched manifest; the stored copy when the fetch fails; the fetch's failure when there
// is no stored copy or the fetch was stopped. A manifest that does not read is Internal with
// the reader's message and the cache file as origin.
std::expected<LoadedManifest, BaseError> load_version_manifest(const platform::HttpClient& client,
                                                               const platform::Endpoints& endpoints,
                                                               InstallHandler& handler,
                                                               const runtime::StopToken& stop);

}  // namespace mossbell
