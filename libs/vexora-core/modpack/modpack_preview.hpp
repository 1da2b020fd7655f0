#pragma once
// The preview of a catalog pack version or of a pack archive on disk: its optional files and
// the files to fetch by hand. A catalog preview leaves the archive in the modpack cache, where
// the install of the same version finds it.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "modplatform/client/pack_progress.hpp"
#include "modplatform/provider/provider.hpp"
#include "platform/endpoints.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/modpack/preflight.hpp"

namespace vexora {

// Which pack version to preview: a CurseForge file (`project_id`, `version_id` the file id) or
// a Modrinth version (`version_id`).
struct PreviewRequest {
    modplatform::Provider provider = modplatform::Provider::Modrinth;
    std::string project_id;
    std::string version_id;
};

// Prunes the modpack cache of files last written more than 24 hours before `now`, resolves
// and downloads the archive (progress "download") through a part file into the cache, under
// the cache name of its platform, checked against the version's digest before it takes that
// name (a digest that differs fails the download and leaves the cache as it was), then builds
// the lists from the file held open (progress "optional", "blocked", "done"). A cache that
// cannot be written fails the download. The stop is looked at during the download and after the
// store and the optional list.
CoreResult<ModpackPreflight> preflight_modpack(
    const CoreContext& core, const platform::Endpoints& endpoints, const PreviewRequest& request,
    const runtime::StopToken& stop,
    const runtime::ProgressSink<modplatform::PackProgress>& on_progress);

// The lists of an archive on disk; `Io` on the path as given when it cannot be read. Nothing
// is written but the CurseForge lookup cache.
CoreResult<ModpackPreflight> preflight_modpack_file(const CoreContext& core,
                                                    const platform::Endpoints& endpoints,
                                                    const std::filesystem::path& file,
                                                    modplatform::Provider provider);

// Deletes, as files, the entries of the folder last written before `now` minus 24 hours. A
// folder that cannot be listed, entries that cannot be read and failed deletions are passed over.
void prune_modpack_cache_older_than_day(const std::filesystem::path& cache_dir,
                                        std::filesystem::file_time_type now);

}  // namespace vexora
