#pragma once
// The catalog modpack an instance's pack source names, put onto disk: the Modrinth version or
// CurseForge file resolved, the archive taken from the modpack cache (checked against its
// hash) or downloaded and checked, then installed by the pack's installer.
//
// The cache keeps an archive while some instance records that pack version, so that a locked
// pack's reinstall at each launch fetches nothing; archives no instance records are deleted
// after each successful install.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "modplatform/client/pack_progress.hpp"
#include "modplatform/curseforge/curseforge_client.hpp"
#include "modplatform/error/pack_error.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "modplatform/provider_ops/provider_ops.hpp"
#include "modplatform/records/platform_records.hpp"
#include "platform/endpoints.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/instance/pack_source.hpp"
#include "vexora-core/modpack/installed_pack.hpp"
#include "vexora-core/modpack/pack_archive.hpp"

namespace vexora {

// The clients every modpack operation makes: a fresh HTTP client each, the data folder's cache
// folders, the given endpoints; the CurseForge one with the user's (else the build's) key and
// the process's one pacer.
modplatform::ModrinthClient modrinth_client(const std::filesystem::path& data_dir,
                                            const platform::Endpoints& endpoints);
modplatform::CurseforgeClient curseforge_client(const CoreContext& core,
                                                const platform::Endpoints& endpoints);
// The one of the two the provider talks to.
modplatform::ProviderClient provider_client(const CoreContext& core,
                                            const platform::Endpoints& endpoints,
                                            modplatform::Provider provider);

struct ModpackInstallRequest {
    std::filesystem::path data_dir;
    std::string instance_id;
    PackSource pack;
    std::set<std::string> chosen_optional;
    std::size_t download_concurrency = 16;
};

// `none` and `packwiz` fail with "This instance has no downloadable modpack" before any
// request. Errors of the lookup and download are converted; the installer's pass unchanged.
CoreResult<InstalledPackInfo> install_instance_modpack(
    const ModpackInstallRequest& request, const modplatform::ModrinthClient& modrinth,
    const modplatform::CurseforgeClient& curseforge, const runtime::StopToken& stop,
    const runtime::ProgressSink<modplatform::PackProgress>& on_progress);

// The archive of a resolved pack version, held open in the cache under the provider's name and
// the version or file id: the cache file when it has bytes with the version's digest (the
// SHA-512, else the SHA-1; a failing one is deleted), checked and then read through the one
// descriptor opened, else a download streamed through a part file and checked as it arrives,
// then renamed there. A failed download or check names the
// archive: Modpack "{file}: {reason}" (pack_archive_error), the reason of a digest that
// differs being "hash mismatch (corrupt download)".
CoreResult<PackBytes> download_modpack_archive(
    const std::filesystem::path& data_dir, modplatform::Provider provider, std::string_view id,
    const modplatform::ResolvedVersion& version, const modplatform::ModrinthClient& modrinth,
    const runtime::StopToken& stop,
    const runtime::ProgressSink<modplatform::PackProgress>& on_progress);

// A failure of a pack's own archive, named by its file so that the player learns which file of
// which pack failed: Modpack "{file}: {reason}", the file being the platform's file name, else
// the last segment of the address's path (percent escapes kept), else the address. A cancel
// stays Cancelled, and a digest that differs reads "hash mismatch (corrupt download)".
CoreError pack_archive_error(std::string_view filename, std::string_view url,
                             const modplatform::PackwizError& error);
CoreError pack_archive_error(std::string_view filename, std::string_view url,
                             std::string_view reason);

// Deletes the cache file of the provider and id; failures are ignored.
void remove_cached_modpack(const std::filesystem::path& data_dir, modplatform::Provider provider,
                           std::string_view id);

// Deletes every cache file that no stored instance's pack source names, except `keep` (the
// archive just installed, whose instance may record it only after the install). Failures are
// ignored; nothing is deleted when the instances cannot be listed.
void prune_modpack_cache(const std::filesystem::path& data_dir, const std::filesystem::path& keep);

}  // namespace vexora
