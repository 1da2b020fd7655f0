/*
 * Turns a catalog pack or the bytes of a pack file into a finished instance. Both entry points
 * follow one sequence: store a provisional record, announce it, copy the manual files, install the
 * pack, then write what the install found into the stored record through modify_instance. The id
 * the store returns ties the steps together, since the later ones find the instance by data_dir
 * and that id. A copy or install that fails goes through discard, so the caller gets that error
 * and the instance's files are deleted. The icon is optional: failing to get one never fails the
 * job.
 */
#include "vexora-core/modpack/create_from_pack.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <system_error>
#include <utility>

#include "json/date_time.hpp"
#include "modplatform/curseforge/curseforge_client.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "modplatform/provider_ops/provider_ops.hpp"
#include "platform/endpoints.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/image_cache/image_cache.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/modpack/cf_install.hpp"
#include "vexora-core/modpack/instance_install.hpp"
#include "vexora-core/modpack/mrpack_install.hpp"
#include "vexora-core/modpack/pack_archive.hpp"
#include "vexora-core/settings/store.hpp"

namespace vexora {
namespace {

constexpr std::string_view kPlaceholderVersion = "1.21.1";
constexpr std::string_view kPlaceholderIcon = "builtin:box";
constexpr std::size_t kConcurrencyWithoutSettings = 16;

// The game version and loader set here last only until apply_install overwrites them after the
// install. The id may be empty: both callers pass none and take the id from the record the store
// returns.
Instance placeholder(std::string id, std::string name, PackSource pack,
                     const PackChoices& choices) {
    Instance instance;
    instance.id = std::move(id);
    instance.name = std::move(name);
    instance.minecraft_version = std::string(kPlaceholderVersion);
    instance.loader = LoaderKind::Vanilla;
    instance.loader_version = LoaderVersion::stable();
    instance.pack = std::move(pack);
    instance.icon = std::string(kPlaceholderIcon);
    instance.modpack_locked = true;
    // The record keeps the optional ids in the order given, duplicates included, while the
    // installers receive them as a set.
    instance.optional_mods = choices.optional;
    instance.global_files_enabled = true;
    instance.created_at = json::utc_now();
    instance.show_news = false;
    instance.show_playercount = false;
    return instance;
}

void announce(const PackJob& job, const Instance& instance) {
    // The callback is optional; calling an empty std::function would throw.
    if (job.on_started) job.on_started(instance);
}

// The job's failure, after the instance it made is gone again.
CoreError discard(const std::filesystem::path& data_dir, std::string_view id, CoreError error) {
    (void)delete_instance_files(data_dir, id);
    // The deletion's own result is dropped above, so the caller sees the error that ended the job
    // and not one from the cleanup.
    return error;
}

void apply_install(Instance& instance, const InstalledPackInfo& info) {
    instance.minecraft_version = info.minecraft_version;
    instance.loader = info.loader;
    // A pack that names no loader version gets the stable one; a named one is pinned exactly.
    instance.loader_version =
        info.loader_version ? LoaderVersion::exact(*info.loader_version) : LoaderVersion::stable();
}

// The project's icon as the instance's: stored when it is a fetchable web image, else the
// address itself; absent when the project cannot be looked up or has none.
std::optional<std::string> catalog_icon(const std::filesystem::path& data_dir,
                                        const std::string& id, const CatalogPack& pack,
                                        const modplatform::ProviderClient& client) {
    // A failed lookup and a project without an icon both leave this empty, so the two cases look
    // the same to the caller.
    std::optional<std::string> address;
    if (auto project = modplatform::provider_ops(client).project(client, pack.project_id))
        address = std::move(project->icon_url);
    if (!address) return std::nullopt;
    // Exact case: only these two prefixes are fetched.
    const bool web = address->starts_with("http://") || address->starts_with("https://");
    if (!web) return address;
    // A failed download or a failed write is no error here: both fall through to the last return,
    // which keeps the remote address.
    if (auto bytes = fetch_image_bytes(*address, data_dir)) {
        if (auto stored = write_branding_icon(data_dir, id, *bytes)) return stored;
    }
    return address;
}

// icon.png at the archive's root, or nothing on any failure.
std::optional<std::string> archive_icon(const PackBytes& archive) {
    auto opened = open_pack_archive(archive);
    if (!opened) return std::nullopt;
    auto bytes = read_archive_bytes(*opened, "icon.png");
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

}  // namespace

std::size_t pack_download_concurrency(const std::filesystem::path& data_dir) {
    // Read afresh on each call, so a changed setting takes effect with the next job.
    auto settings = load_settings(data_dir);
    if (!settings) return kConcurrencyWithoutSettings;
    return static_cast<std::size_t>(std::max<std::uint64_t>(settings->download_concurrency, 1));
}

CoreResult<void> copy_manual_mods(const std::filesystem::path& data_dir,
                                  std::string_view instance_id, std::span<const ManualFile> files) {
    // Every name is checked before anything is copied: the names come from the front end.
    for (const ManualFile& file : files) {
        // Joined to mods below, a name holding "../" would put the copy outside that folder. The
        // loop returns at the first bad name, before even the mods folder is created.
        if (!platform::is_plain_component(file.name))
            return std::unexpected(
                CoreError::modpack("unsafe manual file name '" + file.name + "'"));
    }
    auto game = game_dir(data_dir, instance_id);
    if (!game) return std::unexpected(game.error());
    const std::filesystem::path mods = *game / "mods";
    std::error_code ec;
    // Runs for an empty list too, and a folder that already exists is no error.
    std::filesystem::create_directories(mods, ec);
    if (ec) return std::unexpected(CoreError::io(mods, ec));
    for (const ManualFile& file : files) {
        const std::filesystem::path target = mods / platform::path_from_text(file.name);
        // With two entries of the same name, the later one's content remains.
        std::filesystem::copy_file(file.source, target,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) return std::unexpected(CoreError::io(target, ec));
    }
    return {};
}

std::optional<std::string> write_branding_icon(const std::filesystem::path& data_dir,
                                               std::string_view instance_id,
                                               std::string_view bytes) {
    auto dir = instance_dir(data_dir, instance_id);
    if (!dir) return std::nullopt;
    const std::filesystem::path folder = *dir / "branding";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return std::nullopt;
    const std::filesystem::path file = folder / "icon.png";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Tested only after close, because buffered bytes may reach the disk no earlier than that. A
    // failed open, write or flush leaves the stream in a failed state, so this one test covers all
    // three.
    if (!out) return std::nullopt;
    return display_path(file);
}

CoreResult<Instance> create_instance_from_modpack(const CoreContext& core,
                                                  const platform::Endpoints& endpoints,
                                                  const CatalogPack& pack,
                                                  const PackChoices& choices, const PackJob& job) {
    const std::filesystem::path& data_dir = core.data_dir;
    PackSource source;
    if (pack.provider == modplatform::Provider::Curseforge)
        source.value = PackSource::Curseforge{pack.project_id, pack.version_id};
    else
        source.value = PackSource::Modrinth{pack.project_id, pack.version_id};
    Instance record = placeholder({}, choices.name, source, choices);
    record.pinned_settings = {"open_settings"};

    // A blank name hands the store the project id in its place, while the record itself keeps the
    // blank name until the install supplies one.
    auto created = create_instance_with_new_id(
        data_dir, record, is_blank(choices.name) ? pack.project_id : choices.name);
    if (!created) return std::unexpected(created.error());
    // Taken from the returned record: the local one was built with an empty id.
    const std::string id = created->id;
    announce(job, *created);

    // Done before the clients are built, so a bad name or a failed copy ends the job before the
    // pack install starts.
    if (auto copied = copy_manual_mods(data_dir, id, choices.manual); !copied)
        return std::unexpected(discard(data_dir, id, copied.error()));

    const modplatform::ModrinthClient modrinth = modrinth_client(data_dir, endpoints);
    const modplatform::CurseforgeClient curseforge_api = curseforge_client(core, endpoints);
    // The placeholder took its own copy of source, so the record and this request name the same
    // project and version.
    const ModpackInstallRequest request{
        data_dir, id, source,
        std::set<std::string>(choices.optional.begin(), choices.optional.end()),
        pack_download_concurrency(data_dir)};
    auto installed =
        install_instance_modpack(request, modrinth, curseforge_api, job.stop, job.on_progress);
    if (!installed) return std::unexpected(discard(data_dir, id, installed.error()));

    // The lookup and download happen before modify_instance, so its lock is not held while waiting
    // on the network.
    const std::optional<std::string> icon =
        catalog_icon(data_dir, id, pack, provider_client(core, endpoints, pack.provider));
    // Applied to the stored record under its lock, so that a change made meanwhile is kept.
    return modify_instance(data_dir, id, [&](Instance& stored) {
        apply_install(stored, *installed);
        // The stored name is tested, not choices.name, so a name given during the install wins. A
        // name still blank becomes the pack's own, or the id when the pack has none.
        if (is_blank(stored.name))
            stored.name = installed->name.empty() ? stored.id : installed->name;
        // Assigned even when empty, which clears the provisional icon if the catalog gave none.
        stored.icon = icon;
    });
}

CoreResult<Instance> create_instance_from_pack_file(
    const CoreContext& core, const platform::Endpoints& endpoints, PackBytes archive,
    modplatform::Provider provider, const PackChoices& choices, const PackJob& job) {
    const std::filesystem::path& data_dir = core.data_dir;
    const std::string_view trimmed = trim_unicode(choices.name);
    // "  My Pack " becomes "My Pack", and a name of spaces only becomes "modpack". The name is
    // settled here because this path, unlike the catalog one, does not take the pack's name later.
    const std::string name = trimmed.empty() ? std::string("modpack") : std::string(trimmed);
    // The unique name and its id are chosen while no other creator can choose.
    auto created =
        create_instance_named(data_dir, placeholder({}, {}, PackSource{}, choices), name);
    if (!created) return std::unexpected(created.error());
    const std::string id = created->id;
    announce(job, *created);

    if (auto copied = copy_manual_mods(data_dir, id, choices.manual); !copied)
        return std::unexpected(discard(data_dir, id, copied.error()));

    // Read now because the archive is moved into the installer below. The bytes wait in memory and
    // are written only once the install has succeeded.
    const std::optional<std::string> icon_bytes = archive_icon(archive);
    const modplatform::ModrinthClient modrinth = modrinth_client(data_dir, endpoints);
    const std::set<std::string> chosen(choices.optional.begin(), choices.optional.end());
    const std::size_t concurrency = pack_download_concurrency(data_dir);
    CoreResult<InstalledPackInfo> installed;
    // Every provider other than CurseForge is read as an mrpack. Only one branch runs, so the
    // archive is moved once.
    if (provider == modplatform::Provider::Curseforge) {
        const CfInstallOptions options{data_dir, id, "manual", chosen, concurrency};
        installed =
            install_curseforge_zip(options, std::move(archive), curseforge_client(core, endpoints),
                                   modrinth, job.stop, job.on_progress);
    } else {
        const MrpackInstallOptions options{data_dir, id, "manual", chosen, concurrency};
        installed =
            install_mrpack(options, std::move(archive), modrinth, job.stop, job.on_progress);
    }
    if (!installed) return std::unexpected(discard(data_dir, id, installed.error()));

    std::optional<std::string> icon;
    if (icon_bytes) icon = write_branding_icon(data_dir, id, *icon_bytes);
    return modify_instance(data_dir, id, [&](Instance& stored) {
        apply_install(stored, *installed);
        // Without a stored icon the record keeps the one it has, the provisional one unless it was
        // changed meanwhile.
        if (icon) stored.icon = icon;
    });
}

}  // namespace vexora
