/*
 * Creates the record of an instance that follows a packwiz pack. It reads pack.toml, fills a
 * record from the pack and the request, lays any share settings over it, and stores it, which is
 * when the id is settled. The icon is looked up only after that, because a copied icon is filed
 * under the id, and is added by a second change to the record. The optional export setup is saved
 * last.
 */
#include "vexora-core/modpack/packwiz_instance.hpp"

#include <utility>

#include "modplatform/client/http_client.hpp"
#include "packwiz/resources/fetch.hpp"
#include "packwiz/resources/pack_location.hpp"
#include "platform/atomic_file.hpp"
#include "vexora-core/core/packwiz_error.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/git_hosts/share_config.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/modpack/create_from_pack.hpp"
#include "vexora-core/modpack/packwiz_sync.hpp"

namespace vexora {

namespace {

// Used when pack.toml names no game version.
constexpr std::string_view kDefaultGameVersion = "1.21.1";

// Turns blank text into none, so the record never holds an address or note made of spaces only.
// Other text is passed on untrimmed.
std::optional<std::string> given(const std::optional<std::string>& text) {
    if (!text || is_blank(*text)) return std::nullopt;
    return text;
}

// An absent list and a list of blanks both give an empty one; the order of the rest is kept.
std::vector<std::string> non_blank(const std::optional<std::vector<std::string>>& list) {
    std::vector<std::string> kept;
    if (!list) return kept;
    for (const auto& entry : *list)
        if (!is_blank(entry)) kept.push_back(entry);
    return kept;
}

// The fields of the new record that come from the pack, the arguments and `meta`; the icon and
// the share settings follow.
Instance new_record(const PackwizInstanceRequest& request, const packwiz::Pack& pack,
                    std::string id, std::string name) {
    const PackInstallMeta& meta = request.meta;
    Instance instance;
    instance.id = std::move(id);
    instance.name = std::move(name);
    instance.minecraft_version = pack.versions.minecraft.value_or(std::string(kDefaultGameVersion));
    // Both values come from one call, so the version always belongs to the loader it is stored
    // with.
    std::tie(instance.loader, instance.loader_version) = loader_from_pack_versions(pack);
    instance.max_memory_mb = meta.max_memory_mb;
    instance.min_memory_mb = meta.min_memory_mb;
    instance.java_path = std::nullopt;
    instance.java_policy = std::nullopt;
    instance.extra_jvm_args = non_blank(meta.jvm_args);
    instance.resolution = std::nullopt;
    instance.pre_launch_command = std::nullopt;
    instance.post_exit_command = std::nullopt;
    instance.pack.value = PackSource::Packwiz{request.url, request.unsup};
    instance.featured = false;
    instance.pinned = false;
    instance.icon = std::nullopt;
    instance.banner = given(meta.banner);
    instance.logo = std::nullopt;
    instance.modpack_locked = true;
    instance.news_url = given(meta.news_url);
    instance.playercount_url = given(meta.playercount_url);
    // Shown exactly when an address was kept: a blank news address gives none above and so false
    // here. The player count follows the same rule.
    instance.show_news = instance.news_url.has_value();
    instance.show_playercount = instance.playercount_url.has_value();
    instance.created_at = json::utc_now();
    instance.last_played = std::nullopt;
    instance.playtime_seconds = 0;
    instance.notes = given(meta.description);
    instance.tags = {};
    instance.folder_id = std::nullopt;
    instance.optional_mods = request.optional_mods;
    instance.unsup_flavors = request.flavors;
    instance.unsup_public_key = given(request.public_key);
    instance.pinned_settings = {"open_settings"};
    instance.account_override = std::nullopt;
    instance.auto_join = std::nullopt;
    instance.share = std::nullopt;
    instance.shared_by = given(meta.shared_by);
    // Naming who shared the pack is enough to mark the origin as shared; a share configuration
    // found later sets the mark too.
    instance.shared_origin = instance.shared_by.has_value();
    instance.global_files_enabled = true;
    instance.global_files_profile = std::nullopt;
    instance.integrations = {};
    instance.schematic_folders = {};
    return instance;
}

// meta's icon, else icon.png beside a web pack when it answers as an image, else for a file:
// pack a copy of its icon.png in the instance's branding folder; none when all fail.
std::optional<std::string> pack_icon(const CoreContext& core,
                                     const modplatform::PackwizClient& client,
                                     const PackwizInstanceRequest& request, std::string_view id) {
    // The sources are tried from cheapest to last resort, and an icon given in the request spares
    // the probe.
    if (auto icon = given(request.meta.icon)) return icon;
    if (auto found = packwiz::find_pack_icon_url(client, request.url)) return found;
    if (!packwiz::is_file_location(request.url)) return std::nullopt;
    const auto local = packwiz::file_url_to_path(packwiz::url_base_dir(request.url) + "icon.png");
    if (!local) return std::nullopt;
    std::error_code code;
    // With an error code the check does not throw; a path that cannot be examined counts as having
    // no icon.
    if (!std::filesystem::exists(*local, code)) return std::nullopt;
    auto bytes = platform::read_file(*local);
    // A missing icon never fails the creation, so the read error is dropped.
    if (!bytes) return std::nullopt;
    return write_branding_icon(core.data_dir, id, *bytes);
}

}  // namespace

CoreResult<Instance> create_packwiz_instance(const CoreContext& core,
                                             const PackwizInstanceRequest& request) {
    const modplatform::PackwizClient client = modplatform::build_http_client();
    auto fetched = packwiz::fetch_pack_toml(client, request.url);
    if (!fetched) return std::unexpected(core_error_from_packwiz(fetched.error()));
    const packwiz::Pack& pack = fetched->pack;

    // A blank name falls back to the pack's, used as it is (even empty); only the id needs text.
    std::string name = is_blank(request.name) ? pack.name : request.name;
    // Copied before the name is moved away below. With a blank request and an empty pack name, the
    // record keeps "" as its name while the id is derived from "modpack".
    const std::string id_name = name.empty() ? std::string("modpack") : name;
    // The id stays empty here, as the store picks it when the record is created.
    Instance instance = new_record(request, pack, {}, std::move(name));

    const auto shared = share_config_beside_pack(request.url);
    if (shared) {
        // Applied after the record is filled, so the shared values act on top of those from the
        // pack and the request.
        apply_share_params_to_instance(instance, shared->params);
        instance.shared_origin = true;
    }

    // From here on the id is read from `stored`; `instance` has been moved from.
    auto stored = create_instance_with_new_id(core.data_dir, std::move(instance), id_name);
    if (!stored) return stored;
    // The icon goes into the folder of the id the record claimed.
    if (auto icon = pack_icon(core, client, request, stored->id)) {
        // The result replaces `stored`, so the caller receives the record with its icon and not
        // the earlier state.
        stored = modify_instance(core.data_dir, stored->id,
                                 [&](Instance& record) { record.icon = icon; });
        if (!stored) return stored;
    }
    // The instance stands without its export setup; a failed save takes only that away.
    if (shared) (void)save_shared_export_config(core.data_dir, stored->id, shared->export_config);
    return stored;
}

}  // namespace vexora
