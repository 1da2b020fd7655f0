/*
 * Switches a content file between its enabled and disabled name and removes content together with
 * its record. Both operations first resolve the game folder, then ask the manifest whether the
 * modpack manages the path, and only then derive the two names and touch the disk. The state of a
 * file lives in its name alone: switching writes no record, while removal also rewrites the user's
 * index.
 */
#include "vexora-core/content/content_switch.hpp"

#include <algorithm>
#include <string>
#include <system_error>

#include "platform/file_info.hpp"
#include "platform/file_names.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/content/user_content.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/instance/instance_manifest.hpp"
#include "vexora-core/instance/store.hpp"

namespace vexora {

namespace {

// Any failed lookup counts as absent, including a link whose target is missing.
bool exists_following_links(const path& file) {
    return platform::path_info(file, platform::Links::follow).has_value();
}

// A state that does not load manages nothing.
bool is_managed(const InstanceContext& context, std::string_view rel_path) {
    auto manifest = load_instance_manifest(context);
    if (!manifest) return false;
    // Compares the text exactly, so the path must be spelled as the manifest spells it.
    return std::ranges::any_of(manifest->mods,
                               [&](const auto& mod) { return mod.path == rel_path; });
}

// rename(2): replaces a file of the target's name; fails onto a non-empty folder.
CoreResult<void> rename_over(const path& from, const path& to) {
    if (auto moved = platform::rename_replacing(from, to); !moved)
        return std::unexpected(CoreError::io(to, moved.error()));
    return {};
}

}  // namespace

std::optional<ContentForms> content_file_forms(const path& game_dir, std::string_view rel_path) {
    // Has to come before the join: operator/ drops the left side when the right one is absolute,
    // so the result would leave the game folder.
    if (!platform::check_relative_path(rel_path)) return std::nullopt;
    path enabled = game_dir / platform::path_from_text(rel_path);
    path disabled = enabled;
    // += appends to the last component, giving mods/a.jar.disabled; /= would name a child of
    // mods/a.jar.
    disabled += ".disabled";
    return ContentForms{std::move(enabled), std::move(disabled)};
}

bool is_modpack_locked(const path& data_dir, std::string_view instance_id) {
    auto instance = load_instance(data_dir, instance_id);
    // Errs on the side of locked: an instance that cannot be loaded does not get its managed files
    // switched.
    return !instance || instance->modpack_locked;
}

CoreResult<void> set_content_enabled(const CoreContext& core, std::string_view instance_id,
                                     std::string_view rel_path, bool enabled) {
    auto game = game_dir(core.data_dir, instance_id);
    if (!game) return std::unexpected(std::move(game.error()));
    const bool locked = is_modpack_locked(core.data_dir, instance_id);
    const InstanceContext context = instance_context(core, instance_id);
    // The manifest is read only when the lock is on; in an unlocked modpack managed files switch
    // like the user's own.
    if (locked && is_managed(context, rel_path))
        return std::unexpected(CoreError::modpack("Unlock the modpack to disable its content"));
    auto forms = content_file_forms(*game, rel_path);
    // A path with no valid forms is answered as success with nothing done, like a missing file.
    if (!forms) return {};
    // Enabling mods/a.jar moves mods/a.jar.disabled to mods/a.jar; disabling swaps the two.
    const path& from = enabled ? forms->disabled : forms->enabled;
    const path& to = enabled ? forms->enabled : forms->disabled;
    // A file already in the wanted state has no source name, so repeating a switch succeeds
    // without a rename.
    if (!exists_following_links(from)) return {};
    return rename_over(from, to);
}

CoreResult<void> remove_content(const CoreContext& core, std::string_view instance_id,
                                std::string_view rel_path) {
    auto game = game_dir(core.data_dir, instance_id);
    if (!game) return std::unexpected(std::move(game.error()));
    const InstanceContext context = instance_context(core, instance_id);
    if (is_managed(context, rel_path))
        return std::unexpected(CoreError::modpack("Modpack content can't be removed"));
    // A path that yields no forms skips just the deletion; its record is still dropped below, so
    // such an item can be cleared from the index.
    if (auto forms = content_file_forms(*game, rel_path)) {
        // unlink, not remove: a folder in the file's place stays, as any failed deletion does.
        (void)platform::remove_file(forms->enabled);
        (void)platform::remove_file(forms->disabled);
    }
    // Deletion results are ignored above, so from here on the outcome is that of saving the index.
    // All records with this path go, not just the first.
    return change_user_content(context, [&](std::vector<UserItem>& items) {
        std::erase_if(items, [&](const UserItem& item) { return item.path == rel_path; });
    });
}

}  // namespace vexora
