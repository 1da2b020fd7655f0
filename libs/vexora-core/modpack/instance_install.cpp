/*
 * Takes an instance's pack source to an installed pack: the source gives a cache key, the platform
 * resolves the version, the archive comes from the cache or a download, and the provider's
 * installer receives it as an open file. Lookup, removal and pruning build an archive's path
 * through the same helper, so a key leads each of them to the same file. Pruning comes last and
 * only after a successful install, since it deletes archives that a retry could have used.
 */
#include "vexora-core/modpack/instance_install.hpp"

#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "modplatform/client/http_client.hpp"
#include "mossbell/download/engine.hpp"
#include "platform/file_info.hpp"
#include "platform/file_io.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/packwiz_error.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/modpack/cf_install.hpp"
#include "vexora-core/modpack/mrpack_install.hpp"
#include "vexora-core/settings/store.hpp"

namespace vexora {
namespace {

constexpr std::string_view kDownloading = "Downloading modpack";
constexpr std::string_view kHashMismatch = "hash mismatch (corrupt download)";

// The provider and id a pack source's archive is stored under; nothing for none and packwiz.
std::optional<std::pair<modplatform::Provider, std::string>> cache_key(const PackSource& pack) {
    if (const auto* m = std::get_if<PackSource::Modrinth>(&pack.value))
        return std::pair{modplatform::Provider::Modrinth, m->version_id};
    // The key holds the file id alone; the project id is needed only to resolve the file.
    if (const auto* c = std::get_if<PackSource::Curseforge>(&pack.value))
        return std::pair{modplatform::Provider::Curseforge, c->file_id};
    return std::nullopt;
}

std::filesystem::path cache_file(const std::filesystem::path& data_dir,
                                 modplatform::Provider provider, std::string_view id) {
    return modpack_cache_file(data_dir, modplatform::provider_name(provider), id);
}

}  // namespace

modplatform::ModrinthClient modrinth_client(const std::filesystem::path& data_dir,
                                            const platform::Endpoints& endpoints) {
    modplatform::ModrinthClient client;
    client.cache_dir = modrinth_cache_dir(data_dir);
    client.web_client = modplatform::build_http_client().client;
    client.endpoints = endpoints;
    return client;
}

modplatform::CurseforgeClient curseforge_client(const CoreContext& core,
                                                const platform::Endpoints& endpoints) {
    // The values are given by position, so their order here has to follow what CurseforgeClient
    // expects.
    return modplatform::CurseforgeClient{
        curseforge_cache_dir(core.data_dir), curseforge_api_key(core.data_dir),
        modplatform::build_http_client().client, endpoints, core.curseforge_pacer};
}

modplatform::ProviderClient provider_client(const CoreContext& core,
                                            const platform::Endpoints& endpoints,
                                            modplatform::Provider provider) {
    if (provider == modplatform::Provider::Curseforge) return curseforge_client(core, endpoints);
    return modrinth_client(core.data_dir, endpoints);
}

void remove_cached_modpack(const std::filesystem::path& data_dir, modplatform::Provider provider,
                           std::string_view id) {
    std::error_code ec;
    // The overload with an error code does not throw on a file system error, and a file that is
    // already gone is not an error to it.
    std::filesystem::remove(cache_file(data_dir, provider, id), ec);
}

void prune_modpack_cache(const std::filesystem::path& data_dir, const std::filesystem::path& keep) {
    auto instances = list_readable_instances(data_dir);
    // With no list, every archive would look unrecorded and be deleted, so the call gives up
    // instead.
    if (!instances) return;
    // The set compares paths by their text and does not ask the disk. An archive is spared only
    // when the folder walk below spells its path as cache_file does.
    std::set<std::filesystem::path> recorded{keep};
    for (const Instance& instance : *instances) {
        if (auto key = cache_key(instance.pack))
            recorded.insert(cache_file(data_dir, key->first, key->second));
    }
    std::error_code ec;
    std::filesystem::directory_iterator it(modpack_cache_dir(data_dir), ec);
    // A cache folder that does not exist yet also ends here, with nothing to prune.
    if (ec) return;
    for (const auto& entry : it) {
        // Only finished archives: a part file may belong to a download in progress.
        if (entry.path().extension() != ".zip" || recorded.contains(entry.path())) continue;
        std::error_code ignored;
        // An archive that cannot be deleted is left, and the loop goes on to the next one.
        std::filesystem::remove(entry.path(), ignored);
    }
}

CoreResult<PackBytes> download_modpack_archive(
    const std::filesystem::path& data_dir, modplatform::Provider provider, std::string_view id,
    const modplatform::ResolvedVersion& version, const modplatform::ModrinthClient& modrinth,
    const runtime::StopToken& stop,
    const runtime::ProgressSink<modplatform::PackProgress>& on_progress) {
    const std::filesystem::path cache = cache_file(data_dir, provider, id);
    const std::vector<mossbell::Digest> digests =
        modplatform::version_digests(version.sha512, version.sha1);
    // Opened once, checked and read through that one descriptor: a file put under the name
    // after the check is never the one read.
    if (auto stream = platform::open_file_stream(cache, platform::OpenMode::read)) {
        std::FILE* raw = *stream;
        // The shared pointer closes the file on each way out of this block. On a match it is moved
        // into the result, which keeps the file open for the installer.
        std::shared_ptr<std::FILE> opened(raw, &std::fclose);
        const auto info = platform::file_info(platform::descriptor_of(raw));
        // An empty file or something other than a regular file is neither hashed nor removed;
        // control goes straight on to the download.
        if (info && info->kind == platform::FileKind::regular && info->size > 0) {
            if (auto matches = mossbell::file_matches(raw, std::nullopt, std::nullopt, digests);
                matches && *matches)
                return PackBytes::of_open_file(std::move(opened));
            // A damaged copy would fail every later install: fetch it again.
            std::error_code ignored;
            // Reached both when the digest differs and when the check itself fails, as either
            // leaves the copy unproven.
            std::filesystem::remove(cache, ignored);
        }
    }
    // Turns the download's plain progress into pack progress under one fixed label. The caller's
    // sink may be empty, so it is tested before each call.
    const auto report = [&](const runtime::Progress& p) {
        if (on_progress)
            on_progress(
                modplatform::PackProgress{std::string(kDownloading), p.current, p.total, 0});
    };
    // Sends one report before the download starts, so that the label shows before the first bytes
    // arrive.
    report({});
    // The Modrinth client fetches CurseForge archives too; only the address and the digests differ
    // between the providers.
    auto file = modplatform::download_archive_with_retry(modrinth, version.url, cache, digests,
                                                         stop, report);
    if (!file)
        return std::unexpected(pack_archive_error(version.filename, version.url, file.error()));
    return PackBytes::of_open_file(std::move(*file));
}

CoreError pack_archive_error(std::string_view filename, std::string_view url,
                             const modplatform::PackwizError& error) {
    // Tested first so that a cancel keeps its own kind and is not wrapped in a message as a failed
    // archive.
    if (error.is_cancelled()) return CoreError::cancelled();
    if (error.kind() == modplatform::PackwizError::Kind::HashMismatch)
        return pack_archive_error(filename, url, kHashMismatch);
    return pack_archive_error(filename, url, error.message());
}

CoreError pack_archive_error(std::string_view filename, std::string_view url,
                             std::string_view reason) {
    std::string_view name = filename;
    if (name.empty()) {
        // Cuts the query and fragment first, because either may contain a slash that would mislead
        // the search for the last segment. With neither present, find_first_of gives npos and
        // substr keeps the whole address.
        std::string_view path = url.substr(0, url.find_first_of("?#"));
        if (const std::size_t scheme = path.find("://"); scheme != std::string_view::npos) {
            path.remove_prefix(scheme + 3);
            const std::size_t slash = path.find('/');
            // An address with a host and no path leaves nothing here, so the host is not mistaken
            // for a file name.
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash);
        }
        while (!path.empty() && path.back() == '/') path.remove_suffix(1);
        // For "/files/pack.zip" the last slash is at 6, so the name starts at 7 and is "pack.zip".
        // With no slash, npos + 1 wraps to 0 and the whole text is the name.
        name = path.substr(path.rfind('/') + 1);
    }
    if (name.empty()) name = url;
    return CoreError::modpack(fmt::format("{}: {}", name, reason));
}

CoreResult<InstalledPackInfo> install_instance_modpack(
    const ModpackInstallRequest& request, const modplatform::ModrinthClient& modrinth,
    const modplatform::CurseforgeClient& curseforge, const runtime::StopToken& stop,
    const runtime::ProgressSink<modplatform::PackProgress>& on_progress) {
    const auto key = cache_key(request.pack);
    if (!key)
        return std::unexpected(CoreError::modpack("This instance has no downloadable modpack"));
    // These names refer into `key`, which therefore has to live until the end of the function.
    const auto& [provider, id] = *key;

    modplatform::ResolvedVersion version;
    if (const auto* m = std::get_if<PackSource::Modrinth>(&request.pack.value)) {
        auto resolved = modplatform::modrinth_resolve_version(modrinth, m->version_id);
        if (!resolved) return std::unexpected(core_error_from_packwiz(resolved.error()));
        // Two layers are unwrapped: the outer one says whether the lookup worked, the inner one
        // whether the version exists.
        if (!*resolved) return std::unexpected(CoreError::modpack("Modpack version not found"));
        version = std::move(**resolved);
    } else {
        // cache_key has already turned away the other kinds of source, so what is not Modrinth
        // here is CurseForge and std::get cannot throw.
        const auto& c = std::get<PackSource::Curseforge>(request.pack.value);
        auto resolved = modplatform::curseforge_resolve_file(curseforge, c.project_id, c.file_id);
        if (!resolved) return std::unexpected(core_error_from_packwiz(resolved.error()));
        version = std::move(*resolved);
    }

    auto archive = download_modpack_archive(request.data_dir, provider, id, version, modrinth, stop,
                                            on_progress);
    if (!archive) return std::unexpected(archive.error());

    CoreResult<InstalledPackInfo> installed;
    if (provider == modplatform::Provider::Modrinth) {
        MrpackInstallOptions options{request.data_dir, request.instance_id, id,
                                     request.chosen_optional, request.download_concurrency};
        // The archive is moved into the installer, so it cannot be used again after either branch.
        installed = install_mrpack(options, std::move(*archive), modrinth, stop, on_progress);
    } else {
        CfInstallOptions options{request.data_dir, request.instance_id, id, request.chosen_optional,
                                 request.download_concurrency};
        // This installer gets both clients, while the Modrinth one needs only its own.
        installed = install_curseforge_zip(options, std::move(*archive), curseforge, modrinth, stop,
                                           on_progress);
    }
    // A failed install keeps the archive for the next attempt. After a success it stays while an
    // instance records this version (this one is meant to), and archives nobody records go.
    if (installed)
        prune_modpack_cache(request.data_dir, cache_file(request.data_dir, provider, id));
    return installed;
}

}  // namespace vexora
