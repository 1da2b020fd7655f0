#include "vexora-core/featured/featured_packs.hpp"

#include <set>
#include <system_error>

#include "json/codec.hpp"
#include "vexora-core/core/loader.hpp"
#include "vexora-core/instance/store.hpp"

namespace vexora {

namespace detail {
// featured_packs.json as it was at build time (generated from the file).
std::string_view builtin_featured_packs_text();
}  // namespace detail

std::vector<FeaturedPack> parse_featured_packs(std::string_view text) {
    auto packs = json::read_text<std::vector<FeaturedPack>>(text);
    if (!packs) return {};
    return std::move(*packs);
}

std::vector<FeaturedPack> builtin_featured_packs() {
    return parse_featured_packs(detail::builtin_featured_packs_text());
}

std::string serialize_featured_packs(const std::vector<FeaturedPack>& packs) {
    return json::to_text(packs, json::Layout::Compact);
}

Instance featured_instance(const FeaturedPack& pack, json::UtcInstant now) {
    Instance i;
    i.id = pack.id;
    i.name = pack.name;
    i.minecraft_version = pack.mc_version;
    i.loader = parse_loader(pack.loader);
    i.loader_version = parse_loader_version(pack.loader_version);
    i.pack.value = PackSource::Packwiz{pack.pack_url, pack.unsup};
    i.featured = true;
    i.modpack_locked = pack.locked_default;
    i.icon = pack.icon;
    i.banner = pack.banner;
    i.logo = pack.logo;
    i.news_url = pack.news_url;
    i.playercount_url = pack.playercount_url;
    i.unsup_public_key = pack.unsup_public_key;
    i.show_news = pack.news_url.has_value();
    i.show_playercount = pack.playercount_url.has_value();
    i.pinned_settings = {"open_settings"};
    i.created_at = now;
    i.extra_jvm_args.clear();
    i.tags.clear();
    i.global_files_enabled = true;
    return i;
}

void refresh_featured_instance(Instance& instance, const FeaturedPack& pack) {
    instance.featured = true;
    if (auto* packwiz = std::get_if<PackSource::Packwiz>(&instance.pack.value)) {
        packwiz->unsup = pack.unsup;
    } else {
        instance.pack.value = PackSource::Packwiz{pack.pack_url, pack.unsup};
    }
    instance.icon = pack.icon;
    instance.banner = pack.banner;
    instance.logo = pack.logo;
    instance.news_url = pack.news_url;
    instance.playercount_url = pack.playercount_url;
    instance.unsup_public_key = pack.unsup_public_key;
}

namespace {

// The pack's instance refreshed, or created when there is none. Anything but "not found" is a
// record that is there and does not read: left alone.
CoreResult<void> seed_pack(const path& data_dir, const FeaturedPack& pack) {
    auto found = load_instance(data_dir, pack.id);
    if (!found) {
        if (!found.error().is(CoreError::Kind::InstanceNotFound)) return {};
        auto made = create_instance(data_dir, featured_instance(pack, json::utc_now()));
        if (made) return {};
        // Another start of the launcher on this data folder made it meanwhile: that one serves.
        if (!made.error().is(CoreError::Kind::InstanceExists)) return std::unexpected(made.error());
        found = load_instance(data_dir, pack.id);
        if (!found) return {};
    }
    // Written only when the refresh changes it: every start passes here, and a write (with its
    // sync to the disk) costs a start on a busy disk for nothing.
    Instance refreshed = *found;
    refresh_featured_instance(refreshed, pack);
    if (refreshed == *found) return {};
    return save_instance(data_dir, refreshed);
}

}  // namespace

CoreResult<void> seed_featured_packs(const path& data_dir, const std::vector<FeaturedPack>& packs) {
    std::set<std::string> ids;
    for (const FeaturedPack& pack : packs) {
        ids.insert(pack.id);
        if (auto seeded = seed_pack(data_dir, pack); !seeded) return seeded;
    }
    auto listed = list_readable_instances(data_dir);
    if (!listed) return std::unexpected(listed.error());
    for (Instance& instance : *listed) {
        if (!instance.featured || ids.contains(instance.id)) continue;
        instance.featured = false;
        if (auto saved = save_instance(data_dir, instance); !saved) return saved;
    }
    return {};
}

}  // namespace vexora
