#include "vexora-core/content/modpack_lock.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/content/installed_content.hpp"
#include "vexora-core/content/user_content.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/instance/instance_manifest.hpp"
#include "vexora-core/instance/store.hpp"

namespace vexora {

namespace {

namespace fs = std::filesystem;

using ProjectPair = std::pair<std::string, std::string>;  // (source, project id)

std::optional<ProjectPair> project_pair(const SourceIds& ids) {
    if (!ids.project_id) return std::nullopt;
    return ProjectPair{ids.source, *ids.project_id};
}

// The file under the game folder, or none for a stored path that could leave it: such a path
// names no file, so nothing is renamed or deleted through it.
std::optional<fs::path> content_file(const fs::path& game, std::string_view relative) {
    if (!platform::check_relative_path(relative)) return std::nullopt;
    return game / platform::path_from_text(relative);
}

fs::path disabled_form(const fs::path& file) {
    fs::path disabled = file;
    disabled += ".disabled";
    return disabled;
}

// A regular file, links followed; a folder does not count.
bool present(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

UserItem user_item_from(const packwiz::ManagedMod& mod) {
    UserItem item;
    item.name = mod.name;
    item.filename = mod.filename;
    item.path = mod.path;
    item.category = mod.category;
    item.source = mod.source;
    item.modrinth_id = mod.modrinth_id;
    item.modrinth_version = mod.modrinth_version;
    item.curseforge_id = mod.curseforge_id;
    item.curseforge_file = mod.curseforge_file;
    return item;
}

bool detach_condition(const Instance& instance, bool locked) {
    return !locked && instance.modpack_locked &&
           (instance.shared_by.has_value() || instance.shared_origin) &&
           !instance.share.has_value();
}

// The pack and sharing fields a detached instance no longer has.
void clear_pack_fields(Instance& instance) {
    instance.pack = PackSource{PackSource::None{}};
    instance.shared_by.reset();
    instance.optional_mods.reset();
    instance.unsup_flavors.reset();
    instance.unsup_public_key.reset();
    instance.shared_origin = false;
    instance.pinned_settings.clear();
}

// Hands the managed mods still on disk (in either form) over to user_content.json, ordered by
// path, and deletes packwiz.json. The record itself is changed by the caller.
CoreResult<void> detach_files(const CoreContext& core, std::string_view instance_id) {
    const InstanceContext context = instance_context(core, instance_id);
    auto game = game_dir(core.data_dir, instance_id);
    if (!game) return std::unexpected(game.error());
    auto manifest = load_instance_manifest(context);
    if (!manifest) return std::unexpected(manifest.error());

    auto changed = change_user_content(context, [&](std::vector<UserItem>& items) {
        std::map<std::string, UserItem> by_path;
        for (auto& item : items) by_path.insert_or_assign(item.path, std::move(item));
        for (const auto& mod : manifest->mods) {
            const auto file = content_file(*game, mod.path);
            if (!file || !(present(*file) || present(disabled_form(*file)))) continue;
            by_path.insert_or_assign(mod.path, user_item_from(mod));
        }
        items.clear();
        for (auto& [path, item] : by_path) items.push_back(std::move(item));
    });
    if (!changed) return std::unexpected(changed.error());

    auto state = packwiz_state_path(core.data_dir, instance_id);
    if (!state) return std::unexpected(state.error());
    std::error_code ec;
    fs::remove(*state, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        return std::unexpected(CoreError::io(*state, ec));
    return {};
}

// Enables the managed files the user disabled and removes the user's copies of managed
// projects. Whatever fails stays as it was and goes unreported.
void restore_modpack_content(const CoreContext& core, std::string_view instance_id) {
    const InstanceContext context = instance_context(core, instance_id);
    auto game = game_dir(core.data_dir, instance_id);
    if (!game) return;
    auto manifest = load_instance_manifest(context);
    if (!manifest) return;

    std::set<ProjectPair> managed_projects;
    // A user copy stored at a managed mod's own path must not take the managed file (in either
    // form) with it.
    std::set<std::string> managed_paths;
    for (const auto& mod : manifest->mods) {
        if (auto pair = project_pair(managed_mod_source(mod)))
            managed_projects.insert(std::move(*pair));
        managed_paths.insert(mod.path);
        managed_paths.insert(mod.path + ".disabled");
    }

    for (const auto& mod : manifest->mods) {
        const auto file = content_file(*game, mod.path);
        if (!file) continue;
        std::error_code ec;
        const fs::path disabled = disabled_form(*file);
        if (fs::exists(disabled, ec)) fs::rename(disabled, *file, ec);
    }

    auto is_managed_project = [&](const UserItem& item) {
        const auto pair = project_pair(user_item_source(item));
        return pair && managed_projects.contains(*pair);
    };
    auto remove_unless_managed = [&](std::string relative) {
        if (managed_paths.contains(relative)) return;
        if (auto file = content_file(*game, relative)) {
            std::error_code ec;
            fs::remove(*file, ec);
        }
    };
    (void)change_user_content(context, [&](std::vector<UserItem>& items) {
        for (const auto& item : items) {
            if (!is_managed_project(item)) continue;
            remove_unless_managed(item.path);
            remove_unless_managed(item.path + ".disabled");
        }
        std::erase_if(items, is_managed_project);
    });
}

}  // namespace

CoreResult<void> apply_modpack_lock(const CoreContext& core, std::string_view instance_id,
                                    bool locked) {
    auto stored = load_instance(core.data_dir, instance_id);
    if (!stored) return std::unexpected(stored.error());
    const bool detach = detach_condition(*stored, locked);
    if (detach) {
        if (auto detached = detach_files(core, instance_id); !detached)
            return std::unexpected(detached.error());
    }
    // Changed under the instance's lock, so a concurrent change of other fields survives.
    auto saved = modify_instance(core.data_dir, instance_id, [&](Instance& record) {
        if (detach) clear_pack_fields(record);
        record.modpack_locked = locked;
    });
    if (!saved) return std::unexpected(saved.error());
    if (locked) restore_modpack_content(core, instance_id);
    return {};
}

}  // namespace vexora
