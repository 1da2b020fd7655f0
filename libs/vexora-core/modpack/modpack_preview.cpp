/*
 * Works out, ahead of an install, which files of a modpack are optional and which are blocked. The
 * catalog path prunes the cache, resolves the version and streams its archive into the cache; the
 * disk path just opens the given file. Both then run preflight_mrpack_or_zip and
 * preflight_curseforge_files in that order on the open archive, and the first error ends the
 * preview with no partial result.
 */
#include "vexora-core/modpack/modpack_preview.hpp"

#include <chrono>
#include <system_error>
#include <utility>

#include "modplatform/curseforge/curseforge_client.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "modplatform/provider_ops/provider_ops.hpp"
#include "platform/file_names.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/packwiz_error.hpp"
#include "vexora-core/modpack/instance_install.hpp"

namespace vexora {

namespace {

// An empty sink is allowed and makes this a no-op, so the steps below report without testing it.
void report(const runtime::ProgressSink<modplatform::PackProgress>& on_progress,
            std::string message, std::uint64_t current, std::uint64_t total, std::uint8_t phase) {
    if (on_progress)
        on_progress(modplatform::PackProgress{std::move(message), current, total, phase});
}

// The version the request names, with its address and digests.
CoreResult<modplatform::ResolvedVersion> resolve_pack(const PreviewRequest& request,
                                                      const modplatform::ProviderClient& client) {
    auto version =
        modplatform::provider_ops(client).resolve(client, request.project_id, request.version_id);
    // The result has two layers: the outer one fails when the request fails, the inner one is
    // empty when the answer holds no such version. Both must be tested before the value is moved
    // out.
    if (!version) return std::unexpected(core_error_from_packwiz(version.error()));
    if (!*version) return std::unexpected(CoreError::modpack("Modpack version not found"));
    return std::move(**version);
}

}  // namespace

void prune_modpack_cache_older_than_day(const std::filesystem::path& cache_dir,
                                        std::filesystem::file_time_type now) {
    const auto cutoff = now - std::chrono::hours(24);
    std::error_code code;
    std::filesystem::directory_iterator it(cache_dir, code);
    // A cache folder that does not exist yet also ends here, with nothing to prune.
    if (code) return;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(code)) {
        if (code) return;
        // Kept apart from code, which belongs to the listing: one entry whose time cannot be read
        // is skipped without ending the walk.
        std::error_code ignored;
        const auto written = std::filesystem::last_write_time(it->path(), ignored);
        // The limit itself is kept: with now at noon, a file written at noon the day before stays
        // and one written a second earlier goes.
        if (ignored || written >= cutoff) continue;
        // unlink, not remove: an old folder in the cache is left alone.
        (void)platform::remove_file(it->path());
    }
}

CoreResult<ModpackPreflight> preflight_modpack(
    const CoreContext& core, const platform::Endpoints& endpoints, const PreviewRequest& request,
    const runtime::StopToken& stop,
    const runtime::ProgressSink<modplatform::PackProgress>& on_progress) {
    // These two are fixed whatever the provider: the Modrinth client carries the archive download
    // and the CurseForge client is given to both list steps. The client chosen by request.provider
    // serves the resolve.
    const modplatform::ModrinthClient modrinth = modrinth_client(core.data_dir, endpoints);
    const modplatform::CurseforgeClient curseforge = curseforge_client(core, endpoints);
    // Runs before the download, so an archive of this very version written more than a day ago is
    // pruned too and fetched anew.
    prune_modpack_cache_older_than_day(modpack_cache_dir(core.data_dir),
                                       std::filesystem::file_time_type::clock::now());

    auto version = resolve_pack(request, provider_client(core, endpoints, request.provider));
    if (!version) return std::unexpected(version.error());
    // Refers into version, which must stay alive and unmoved until the download's error path has
    // used it.
    const std::string& url = version->url;

    // The provider's name, not the source text as given: the install looks under it, and a
    // text such as "../x" must not place a file outside the cache.
    const std::string_view platform = modplatform::provider_name(request.provider);
    // The last argument is the phase: 0 for the download, 1 for both lists and 4 at the end. The
    // counts stay 0 until the download reports its own.
    report(on_progress, "download", 0, 0, 0);
    // Streamed into the cache and read from there: an archive of hundreds of megabytes is
    // never held in memory. Checked against the version's digest before it takes the cache's
    // name, so that the install never finds bytes there that nobody checked.
    auto file = modplatform::download_archive_with_retry(
        modrinth, url, modpack_cache_file(core.data_dir, platform, request.version_id),
        modplatform::version_digests(version->sha512, version->sha1), stop,
        [&](const runtime::Progress& p) {
            report(on_progress, "download", p.current, p.total, 0);
        });
    if (!file) return std::unexpected(pack_archive_error({}, url, file.error()));
    // Takes over the open file; the list steps are given this object and not the cache path.
    const PackBytes archive = PackBytes::of_open_file(std::move(*file));
    // Catches a stop that came too late to interrupt the download. The list steps take no token,
    // so a stop is noticed only between them, and the archive stays in the cache.
    if (stop.stop_requested()) return std::unexpected(CoreError::cancelled());

    report(on_progress, "optional", 0, 0, 1);
    auto optional = preflight_mrpack_or_zip(request.provider, archive, curseforge);
    if (!optional) return std::unexpected(optional.error());
    if (stop.stop_requested()) return std::unexpected(CoreError::cancelled());

    report(on_progress, "blocked", 0, 0, 1);
    auto blocked = preflight_curseforge_files(request.provider, archive, curseforge);
    if (!blocked) return std::unexpected(blocked.error());

    report(on_progress, "done", 0, 0, 4);
    return ModpackPreflight{std::move(*optional), std::move(*blocked)};
}

CoreResult<ModpackPreflight> preflight_modpack_file(const CoreContext& core,
                                                    const platform::Endpoints& endpoints,
                                                    const std::filesystem::path& file,
                                                    modplatform::Provider provider) {
    auto bytes = PackBytes::open_file(file);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    const modplatform::CurseforgeClient curseforge = curseforge_client(core, endpoints);
    // The provider is the caller's word, not something detected here, and it steers both list
    // steps. There is no token or sink on this path, so it can be neither stopped nor followed.
    auto optional = preflight_mrpack_or_zip(provider, *bytes, curseforge);
    if (!optional) return std::unexpected(optional.error());
    auto blocked = preflight_curseforge_files(provider, *bytes, curseforge);
    if (!blocked) return std::unexpected(blocked.error());
    return ModpackPreflight{std::move(*optional), std::move(*blocked)};
}

}  // namespace vexora
