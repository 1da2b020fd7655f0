/*
 * Turns chosen entries of other launchers into stored instances. import_external_instances
 * searches again, matches each key to an entry and hands it to import_entry, which builds the
 * record, settles its group folder, copies the game folder and stores the record last. One
 * GroupFolders object serves all entries of a call, so instances of one group share one folder.
 * New folders stay in memory there until save_new_folders adds them to the settings after the
 * copies.
 */
#include "vexora-core/import/import_instances.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <variant>

#include "json/date_time.hpp"
#include "modplatform/provider/provider.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/import/content_identities.hpp"
#include "vexora-core/import/instance_tree_copy.hpp"
#include "vexora-core/import/source_files.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/settings/store.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDefaultIcon = "builtin:box";

// Matches exact lower-case names, which both readers deliver: one lower-cases the loader, the
// other takes it from a fixed table. Any other text, "vanilla" included, becomes Vanilla.
LoaderKind loader_kind(std::string_view loader) {
    if (loader == "neoforge") return LoaderKind::NeoForge;
    if (loader == "forge") return LoaderKind::Forge;
    if (loader == "fabric") return LoaderKind::Fabric;
    if (loader == "quilt") return LoaderKind::Quilt;
    return LoaderKind::Vanilla;
}

// The three pack fields count only together; with one missing, or a provider other than these two,
// the default value is returned and the record is not treated as coming from a pack.
PackSource pack_source(const ImportableInstance& entry) {
    PackSource pack;
    if (!entry.pack_provider || !entry.pack_id || !entry.pack_version) return pack;
    const auto provider = modplatform::provider_named(*entry.pack_provider);
    if (provider == modplatform::Provider::Curseforge)
        pack.value = PackSource::Curseforge{*entry.pack_id, *entry.pack_version};
    else if (provider == modplatform::Provider::Modrinth)
        pack.value = PackSource::Modrinth{*entry.pack_id, *entry.pack_version};
    return pack;
}

bool has_folder_id(const std::vector<InstanceFolder>& folders, std::string_view id) {
    return std::any_of(folders.begin(), folders.end(),
                       [&](const InstanceFolder& f) { return f.id == id; });
}

// The group folders of this import, by group name, over those the settings already had.
class GroupFolders {
public:
    // Works on its own copy of the settings, taken before the copying starts; nothing here is
    // written back to disk.
    explicit GroupFolders(LauncherSettings settings) : settings_(std::move(settings)) {
        for (const auto& folder : settings_.instance_folders) ids_[folder.name] = folder.id;
    }

    // Gives the id of the folder named exactly like the group, making it on first use. The new
    // folder also goes into settings_, because group_folder_id looks there for taken ids: new
    // groups "A!" and "A?" both give the slug "a" and so get "f-a" and "f-a-1".
    std::string folder_for(const std::string& group) {
        if (auto found = ids_.find(group); found != ids_.end()) return found->second;
        InstanceFolder folder{group_folder_id(group, settings_.instance_folders), group,
                              std::nullopt, false};
        settings_.instance_folders.push_back(folder);
        added_.push_back(folder);
        ids_[group] = folder.id;
        return folder.id;
    }

    // The folders this import made, only those that `keep` names when given.
    std::vector<InstanceFolder> added(
        const std::optional<std::vector<Instance>>& keep = std::nullopt) const {
        // Without `keep` every new folder is returned. With it, a folder made for an entry whose
        // import then failed is dropped, unless a stored instance names it too.
        if (!keep) return added_;
        std::vector<InstanceFolder> named;
        for (const auto& folder : added_) {
            if (std::any_of(keep->begin(), keep->end(),
                            [&](const Instance& i) { return i.folder_id == folder.id; }))
                named.push_back(folder);
        }
        return named;
    }

private:
    LauncherSettings settings_;
    std::map<std::string, std::string> ids_;  // a later folder of the same name wins
    std::vector<InstanceFolder> added_;
};

// Adds the folders to the settings as they are now, so a change made during the copy stays.
CoreResult<void> save_new_folders(const CoreContext& core,
                                  const std::vector<InstanceFolder>& folders) {
    // Returning here keeps the settings untouched when the import made no folder.
    if (folders.empty()) return {};
    // The ids were chosen against the earlier copy of the settings, so each one is checked again
    // here and not added twice.
    auto changed = modify_settings(core, [&](LauncherSettings& settings) {
        for (const auto& folder : folders)
            if (!has_folder_id(settings.instance_folders, folder.id))
                settings.instance_folders.push_back(folder);
    });
    if (!changed) return std::unexpected(changed.error());
    return {};
}

// Creates one instance from an entry. The id must be settled first, since the game folder and the
// content identities are written under it.
CoreResult<Instance> import_entry(const fs::path& data_dir, const ImportableInstance& entry,
                                  GroupFolders& groups) {
    std::string name = unique_instance_name(data_dir, entry.name);
    std::string id = new_instance_id(data_dir, name);
    Instance record = imported_instance_record(entry, std::move(id), std::move(name));
    if (entry.group) record.folder_id = groups.folder_for(*entry.group);

    const fs::path source = source_game_folder(entry);
    // An entry whose game folder is gone still becomes an instance, only without copied files.
    if (import_detail::is_folder(source)) {
        auto game = game_dir(data_dir, record.id);
        if (!game) return std::unexpected(game.error());
        if (auto copied = copy_instance_tree(source, *game); !copied)
            return std::unexpected(CoreError::io(*game, copied.error()));
        const auto items = collect_content_identities(entry, source);
        if (!items.empty()) {
            if (auto written = write_imported_user_content(data_dir, record.id, items); !written)
                return std::unexpected(written.error());
        }
    }
    // The record is stored only after the copy and the identities succeeded, so an earlier failure
    // returns before create_instance is reached.
    return create_instance(data_dir, std::move(record));
}

}  // namespace

// Works on bytes: ASCII letters are lowered, digits kept, and any other character gives one "-".
// "Café Mods" becomes "caf--mods", as the two bytes of "é" give a single dash and the space
// another, so the id is "f-caf--mods".
std::string group_folder_id(std::string_view group, const std::vector<InstanceFolder>& folders) {
    std::string slug;
    for (char c : group) {
        // char may be signed, in which case bytes from 0x80 up would be negative and the range
        // test below would not match them.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte < 0xC0) continue;  // the rest of a character already given its "-"
        if (c >= 'A' && c <= 'Z')
            slug += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            slug += c;
        else
            slug += '-';
    }
    // Dashes are cut from both ends but kept inside: "!My Pack!" gives "-my-pack-" and then
    // "my-pack". A name that leaves only dashes, or an empty one, uses "folder".
    const std::size_t first = slug.find_first_not_of('-');
    slug = first == std::string::npos ? std::string("folder")
                                      : slug.substr(first, slug.find_last_not_of('-') - first + 1);
    std::string id = "f-" + slug;
    // Counts up until the id is free; with "f-mods" and "f-mods-1" taken, the result is
    // "f-mods-2".
    for (unsigned n = 1; has_folder_id(folders, id); ++n)
        id = "f-" + slug + "-" + std::to_string(n);
    return id;
}

Instance imported_instance_record(const ImportableInstance& entry, std::string id,
                                  std::string name) {
    Instance record;
    record.id = std::move(id);
    record.name = std::move(name);
    record.minecraft_version = entry.minecraft;
    record.loader = loader_kind(entry.loader);
    // An empty version text is treated like a missing one, so exact() gets only non-empty text.
    record.loader_version = entry.loader_version && !entry.loader_version->empty()
                                ? LoaderVersion::exact(*entry.loader_version)
                                : LoaderVersion::stable();
    record.pack = pack_source(entry);
    // Read back from the variant, not from the entry, so an entry with an unknown provider is
    // neither locked nor given pinned settings.
    const bool from_pack = !std::holds_alternative<PackSource::None>(record.pack.value);
    record.modpack_locked = from_pack;
    if (from_pack) record.pinned_settings = {"open_settings"};
    record.icon = entry.icon.value_or(std::string(kDefaultIcon));
    record.notes = entry.notes;
    record.created_at = json::utc_now();
    record.global_files_enabled = true;
    record.featured = false;
    record.pinned = false;
    record.show_news = false;
    record.show_playercount = false;
    record.shared_origin = false;
    return record;
}

fs::path source_game_folder(const ImportableInstance& entry) {
    const fs::path folder = platform::path_from_text(entry.path);
    if (entry.source != "prism") return folder;
    // The order matters when both folders exist: ".minecraft" is taken and "minecraft" is not
    // looked at.
    for (const char* game : {".minecraft", "minecraft"})
        if (import_detail::is_folder(folder / platform::path_from_text(game)))
            return folder / platform::path_from_text(game);
    return folder;
}

CoreResult<std::vector<Instance>> import_external_instances(const CoreContext& core,
                                                            const std::vector<std::string>& keys) {
    // The search runs anew, so the keys are matched against what is on disk now, not against an
    // earlier answer.
    const std::vector<ImportableInstance> found = find_importable_instances();
    auto settings = load_settings(core.data_dir);
    if (!settings) return std::unexpected(settings.error());
    GroupFolders groups(std::move(*settings));
    std::vector<Instance> created;
    for (const std::string& key : keys) {
        // The key is compared as a whole, for example "prism:Skyblock", so equal keys of two
        // sources stay apart.
        const auto entry = std::find_if(
            found.begin(), found.end(),
            [&](const ImportableInstance& e) { return e.source + ":" + e.key == key; });
        if (entry == found.end()) continue;
        auto stored = import_entry(core.data_dir, *entry, groups);
        if (!stored) {
            // No stored instance may name a folder the settings lack; the failure is what is told.
            (void)save_new_folders(core, groups.added(created));
            // Instances stored before the failing one are not removed, and the keys after it are
            // not tried.
            return std::unexpected(stored.error());
        }
        created.push_back(std::move(*stored));
    }
    // Here every entry that was tried has been stored, so all new folders are in use and no filter
    // is needed.
    if (auto saved = save_new_folders(core, groups.added()); !saved)
        return std::unexpected(saved.error());
    return created;
}

}  // namespace vexora
