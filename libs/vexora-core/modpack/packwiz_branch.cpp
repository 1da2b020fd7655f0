/*
 * Rewrites the stored record of a packwiz instance, either to follow another pack.toml or to hold
 * other flavors. Both operations first load the record to see that it is a packwiz one, then make
 * the change through one shared helper that tests the kind again on the record being modified.
 * Network reads are finished before that helper runs, and their results are captured by the change
 * it applies.
 */
#include "vexora-core/modpack/packwiz_branch.hpp"

#include <functional>
#include <optional>
#include <utility>
#include <variant>

#include "modplatform/client/http_client.hpp"
#include "packwiz/resources/fetch.hpp"
#include "vexora-core/core/packwiz_error.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/modpack/packwiz_sync.hpp"

namespace vexora {

namespace {

CoreError not_packwiz() { return CoreError::modpack("instance is not a packwiz pack"); }

// Points into `instance` itself, so writes through it change the record; null for another pack
// kind.
PackSource::Packwiz* packwiz_pack(Instance& instance) {
    return std::get_if<PackSource::Packwiz>(&instance.pack.value);
}

// Checked before the lock is taken, so that a refused instance is never rewritten.
CoreResult<void> check_packwiz_instance(const CoreContext& core, std::string_view id) {
    auto current = load_instance(core.data_dir, id);
    if (!current) return std::unexpected(current.error());
    if (packwiz_pack(*current) == nullptr) return std::unexpected(not_packwiz());
    return {};
}

// The change applied to the stored record under its lock; a record whose pack kind changed
// since the check is left as it is.
CoreResult<Instance> change_packwiz_instance(
    const CoreContext& core, std::string_view id,
    const std::function<void(Instance&, PackSource::Packwiz&)>& change) {
    // The callback returns nothing, so a refusal leaves it through this flag. The store may then
    // report success for an unchanged record, which is why the flag is tested after the store's
    // own error.
    bool refused = false;
    auto changed = modify_instance(core.data_dir, id, [&](Instance& stored) {
        PackSource::Packwiz* pack = packwiz_pack(stored);
        if (pack == nullptr) {
            refused = true;
            return;
        }
        change(stored, *pack);
    });
    if (!changed) return std::unexpected(changed.error());
    if (refused) return std::unexpected(not_packwiz());
    return changed;
}

}  // namespace

CoreResult<Instance> switch_packwiz_branch(const CoreContext& core, std::string_view id,
                                           std::string_view url) {
    const modplatform::PackwizClient client = modplatform::build_http_client();
    auto fetched = packwiz::fetch_pack_toml(client, url);
    if (!fetched) return std::unexpected(core_error_from_packwiz(fetched.error()));
    // Taken before any record is touched, so a pack that cannot be read changes nothing.
    const std::string minecraft = fetched->pack.versions.minecraft.value_or("1.21.1");
    auto [loader, loader_version] = loader_from_pack_versions(fetched->pack);

    if (auto checked = check_packwiz_instance(core, id); !checked) {
        return std::unexpected(checked.error());
    }
    // Probed before the lock is taken: no request runs while the record is held.
    const std::optional<std::string> icon = packwiz::find_pack_icon_url(client, url);
    // Game version, loader and address change together in one modification, so no stored record
    // mixes two packs. Without a found icon the old one stays.
    return change_packwiz_instance(core, id, [&](Instance& stored, PackSource::Packwiz& pack) {
        stored.minecraft_version = minecraft;
        stored.loader = loader;
        stored.loader_version = loader_version;
        pack.url = std::string(url);
        if (icon) stored.icon = *icon;
    });
}

CoreResult<Instance> set_packwiz_flavors(const CoreContext& core, std::string_view id,
                                         std::vector<std::string> flavors) {
    if (auto checked = check_packwiz_instance(core, id); !checked) {
        return std::unexpected(checked.error());
    }
    return change_packwiz_instance(core, id, [&](Instance& stored, PackSource::Packwiz& pack) {
        // Set along with the flavors, even if the pack was not marked so before.
        pack.unsup = true;
        stored.unsup_flavors = flavors;
    });
}

}  // namespace vexora
