/*
 * Carries out the commands that change which shared files an instance uses: switching the feature,
 * syncing, saving or deleting a profile, and choosing one for an instance. Commands refuse what
 * they can up front, take the folder lock, and then work from the configuration and instance
 * records on disk. Old links are detached into real copies before records change and new links are
 * made. Step outcomes are merged into one result; the first error ends the command, and steps
 * already done are not rolled back.
 */
#include "vexora-core/global_files/global_files.hpp"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/unicode_space.hpp"
#include "vexora-core/content/installed_content.hpp"
#include "vexora-core/global_files/global_detach.hpp"
#include "vexora-core/global_files/global_links.hpp"
#include "vexora-core/global_files/profile_contents.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/instance/store.hpp"

namespace vexora {

namespace {

constexpr std::string_view kDefaultProfile = "default";

// An unset profile field means "default"; set_instance_locked and delete_profile_locked rely on
// this when they reset the field.
std::string effective_profile_id(const Instance& instance) {
    return instance.global_files_profile.value_or(std::string(kDefaultProfile));
}

// The instance's own profile when the configuration has it, else "default"; none when neither.
const GlobalFileProfile* chosen_profile(const GlobalFilesConfig& config, const Instance& instance) {
    // find_profile answers an index, and the pointer returned here leads into config.profiles, so
    // the configuration must outlive it and its list must not change meanwhile.
    auto at = find_profile(config, effective_profile_id(instance));
    if (!at) at = find_profile(config, kDefaultProfile);
    return at ? &config.profiles[*at] : nullptr;
}

// Only A to Z are folded, so the result does not depend on the locale; accented letters in
// different case still count as different.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ascii_lower(x) == ascii_lower(y);
           });
}

// Adds the outcome of one step to the command's result; its error ends the command.
CoreResult<void> add(GlobalFilesSyncResult& into, CoreResult<GlobalFilesSyncResult> step) {
    if (!step) return std::unexpected(std::move(step.error()));
    merge_sync_result(into, *step);
    return {};
}

// The paths of `before` that `after` no longer lists, in the order of `before`.
std::vector<std::string> removed_paths(const std::vector<std::string>& before,
                                       const std::vector<std::string>& after) {
    // Paths are compared as exact text. With `before` a, b, c and `after` c, a, the answer is b; a
    // mere change of order removes nothing.
    std::vector<std::string> removed;
    for (const std::string& p : before)
        if (std::find(after.begin(), after.end(), p) == after.end()) removed.push_back(p);
    return removed;
}

// Expects the caller to hold the global-files lock. The checks on names and paths come first, then
// the source instance's files are copied into the profile, then the configuration is saved, and
// last the instances using the profile are brought in line.
CoreResult<GlobalFilesSyncResult> save_profile_locked(const CoreContext& core,
                                                      GlobalFileProfile profile,
                                                      const std::string& source_instance_id) {
    const path& data_dir = core.data_dir;
    // Loaded only to make sure the instance exists; the record itself is not used.
    if (auto source = load_instance(data_dir, source_instance_id); !source)
        return std::unexpected(source.error());

    // The id is brought into its normal form before any lookup, so saving under an existing id
    // replaces that profile instead of adding a second one.
    profile.id = profile_id_from_name(profile.id);
    profile.name = std::string(platform::trim_unicode_space(profile.name));
    if (profile.name.empty())
        return std::unexpected(CoreError::modpack("profile name cannot be empty"));
    auto paths = normalize_global_paths(profile.paths);
    if (!paths) return std::unexpected(paths.error());
    profile.paths = std::move(*paths);

    auto config = load_global_files_config(data_dir);
    if (!config) return std::unexpected(config.error());
    const auto previous_at = find_profile(*config, profile.id);
    // Copied now because the profile's entry is overwritten further down, and the old list is
    // needed afterwards to find the dropped paths. For a new profile it stays empty, so nothing is
    // detached.
    std::vector<std::string> previous_paths;
    if (previous_at) previous_paths = config->profiles[*previous_at].paths;
    for (const GlobalFileProfile& other : config->profiles) {
        // A profile does not clash with itself: "Cozy" may be saved again as "COZY" under the same
        // id, but another id may not take either spelling.
        if (other.id != profile.id && same_name_ignoring_ascii_case(other.name, profile.name))
            return std::unexpected(
                CoreError::modpack("a global-files profile with that name already exists"));
    }

    auto rows = list_installed_content(instance_context(core, source_instance_id));
    if (!rows) return std::unexpected(rows.error());
    // Done before the configuration is saved, so a failed copy leaves the saved profile list as it
    // was.
    if (auto copied = copy_entry_to_profile(data_dir, profile, source_instance_id, *rows); !copied)
        return std::unexpected(copied.error());

    if (previous_at)
        config->profiles[*previous_at] = profile;
    else
        config->profiles.push_back(profile);
    if (auto saved = save_global_files_config(data_dir, config->profiles); !saved)
        return std::unexpected(saved.error());

    const std::vector<std::string> removed = removed_paths(previous_paths, profile.paths);
    auto instances = list_instances(data_dir);
    if (!instances) return std::unexpected(instances.error());
    GlobalFilesSyncResult result;
    for (const Instance& instance : *instances) {
        // For the "default" profile this also takes in instances whose profile field is unset.
        if (!instance.global_files_enabled || effective_profile_id(instance) != profile.id)
            continue;
        // Paths dropped from the profile are missing from the list linked below, so they are
        // detached separately. If the paths went from "config, saves" to "config", the instance
        // gets its own copy of "saves" and "config" is linked again.
        if (!removed.empty()) {
            if (auto step = add(result, detach_global_files(data_dir, instance.id, removed)); !step)
                return std::unexpected(step.error());
        }
        if (auto step = add(result, link_global_profile(data_dir, instance.id, profile)); !step)
            return std::unexpected(step.error());
    }
    return result;
}

// Expects the lock to be held and the id to be checked by the caller. The profile's folder has to
// stay in place until every instance is detached, because the copies are read from it; that is why
// archiving comes last. An error inside the loop leaves the profile in the saved configuration, so
// deleting can be tried again, and instances already cleared no longer match.
CoreResult<GlobalFilesSyncResult> delete_profile_locked(const path& data_dir,
                                                        const std::string& profile_id) {
    auto config = load_global_files_config(data_dir);
    if (!config) return std::unexpected(config.error());
    const auto at = find_profile(*config, profile_id);
    if (!at) return std::unexpected(CoreError::modpack("global-files profile not found"));
    const GlobalFileProfile deleted = config->profiles[*at];
    const auto default_at = find_profile(*config, kDefaultProfile);
    // A configuration without a "default" entry falls back on the built-in one.
    const GlobalFileProfile fallback =
        default_at ? config->profiles[*default_at] : default_global_profile();

    auto instances = list_instances(data_dir);
    if (!instances) return std::unexpected(instances.error());
    GlobalFilesSyncResult result;
    for (const Instance& instance : *instances) {
        // Compares the stored field, not the effective id, so an unset field does not match.
        // Instances with their own switch off are included, since their records would otherwise go
        // on naming a deleted profile.
        if (instance.global_files_profile != profile_id) continue;
        if (auto step = add(result, detach_global_files(data_dir, instance.id, deleted.paths));
            !step)
            return std::unexpected(step.error());
        // Changed on the record as it is now, so an edit made meanwhile is kept.
        auto cleared = modify_instance(data_dir, instance.id,
                                       [](Instance& i) { i.global_files_profile.reset(); });
        if (!cleared) return std::unexpected(cleared.error());
        // Read from the record modify_instance answered, not from the earlier list, so a switch
        // changed in between is respected.
        if (cleared->global_files_enabled) {
            if (auto step = add(result, link_global_profile(data_dir, instance.id, fallback));
                !step)
                return std::unexpected(step.error());
        }
    }

    std::erase_if(config->profiles, [&](const GlobalFileProfile& p) { return p.id == profile_id; });
    if (auto saved = save_global_files_config(data_dir, config->profiles); !saved)
        return std::unexpected(saved.error());
    // Moves the folder into the archive under a name nothing occupies, so earlier archives of the
    // same id are kept.
    if (auto archived = archive_global_profile(data_dir, profile_id); !archived)
        return std::unexpected(archived.error());
    return result;
}

// Expects the lock to be held. Without a profile id the instance goes to "default" and does not
// keep its current profile: an instance on "cozy" called with no id has the links of "cozy"
// detached, its field reset and, if enabled, the default profile linked. When disabled, it is left
// with the real copies that detaching made.
CoreResult<GlobalFilesSyncResult> set_instance_locked(
    const path& data_dir, const std::string& instance_id, bool enabled,
    const std::optional<std::string>& profile_id) {
    auto instance = load_instance(data_dir, instance_id);
    if (!instance) return std::unexpected(instance.error());
    auto config = load_global_files_config(data_dir);
    if (!config) return std::unexpected(config.error());

    GlobalFilesSyncResult result;
    // The current profile is detached even when it stays the same: its links are made again.
    if (auto current = find_profile(*config, effective_profile_id(*instance))) {
        if (auto step = add(result, detach_global_files(data_dir, instance->id,
                                                        config->profiles[*current].paths));
            !step)
            return std::unexpected(step.error());
    }

    const std::string new_id = profile_id.value_or(std::string(kDefaultProfile));
    const auto chosen = find_profile(*config, new_id);
    if (!chosen) return std::unexpected(CoreError::modpack("global-files profile not found"));
    const GlobalFileProfile profile = config->profiles[*chosen];

    auto saved = modify_instance(data_dir, instance->id, [&](Instance& i) {
        i.global_files_enabled = enabled;
        // "default" is stored as an unset field, the same form a deleted profile leaves behind.
        if (new_id == kDefaultProfile)
            i.global_files_profile.reset();
        else
            i.global_files_profile = new_id;
    });
    if (!saved) return std::unexpected(saved.error());
    if (enabled) {
        if (auto step = add(result, link_global_profile(data_dir, instance->id, profile)); !step)
            return std::unexpected(step.error());
    }
    return result;
}

}  // namespace

// The folder is created first because it is what the lock is taken on. Callers keep the answered
// lock in a local variable so that it spans the rest of their work.
CoreResult<platform::DirLock> lock_global_files(const path& data_dir) {
    const path folder = global_files_dir(data_dir);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return std::unexpected(CoreError::io(folder, ec));
    auto lock = platform::DirLock::acquire(folder);
    if (!lock) return std::unexpected(CoreError::io(folder, lock.error()));
    return std::move(*lock);
}

// Does not ask require_global_files_enabled, as the wanted state comes in `turned_on`. Turning on
// links only instances whose own switch is on; turning off detaches every instance that has a
// profile to go by, whatever its own switch says. Instance records are not changed, so turning the
// feature on again links by the same choices.
CoreResult<void> switch_global_files(const path& data_dir, bool turned_on) {
    auto lock = lock_global_files(data_dir);
    if (!lock) return std::unexpected(lock.error());
    auto config = load_global_files_config(data_dir);
    if (!config) return std::unexpected(config.error());
    auto instances = list_instances(data_dir);
    if (!instances) return std::unexpected(instances.error());
    for (const Instance& instance : *instances) {
        const GlobalFileProfile* profile = chosen_profile(*config, instance);
        if (profile == nullptr) continue;
        if (turned_on) {
            if (!instance.global_files_enabled) continue;
            if (auto linked = link_global_profile(data_dir, instance.id, *profile); !linked)
                return std::unexpected(linked.error());
        } else if (auto detached = detach_global_files(data_dir, instance.id, profile->paths);
                   !detached) {
            return std::unexpected(detached.error());
        }
    }
    return {};
}

CoreResult<GlobalFilesSyncResult> sync_global_files_locked(const path& data_dir,
                                                           const Instance& instance) {
    // An instance with its switch off is left as it is, and the folder is not even made.
    if (!instance.global_files_enabled) return GlobalFilesSyncResult{};
    // The lock is taken here, not by the caller, and is held while the instance is synced.
    auto lock = lock_global_files(data_dir);
    if (!lock) return std::unexpected(lock.error());
    return sync_instance_global_files(data_dir, instance);
}

CoreResult<GlobalFilesSyncResult> sync_global_files(const path& data_dir,
                                                    const std::string& instance_id) {
    // The feature's switch is checked here and the instance's own switch in
    // sync_global_files_locked; with the first off the command fails, with the second off it
    // succeeds with an empty result.
    if (auto on = require_global_files_enabled(data_dir); !on) return std::unexpected(on.error());
    auto instance = load_instance(data_dir, instance_id);
    if (!instance) return std::unexpected(instance.error());
    return sync_global_files_locked(data_dir, *instance);
}

CoreResult<GlobalFilesSyncResult> save_global_files_profile(const CoreContext& core,
                                                            GlobalFileProfile profile,
                                                            const std::string& source_instance_id) {
    if (auto on = require_global_files_enabled(core.data_dir); !on)
        return std::unexpected(on.error());
    auto lock = lock_global_files(core.data_dir);
    if (!lock) return std::unexpected(lock.error());
    return save_profile_locked(core, std::move(profile), source_instance_id);
}

CoreResult<GlobalFilesSyncResult> delete_global_files_profile(const path& data_dir,
                                                              const std::string& profile_id) {
    if (auto on = require_global_files_enabled(data_dir); !on) return std::unexpected(on.error());
    // Saved ids have passed through profile_id_from_name, so an id it would alter is refused
    // instead of being corrected to one the caller did not name.
    if (profile_id_from_name(profile_id) != profile_id)
        return std::unexpected(CoreError::modpack("invalid global-files profile id"));
    // This profile is what instances fall back on when theirs is deleted or not in the
    // configuration.
    if (profile_id == kDefaultProfile)
        return std::unexpected(
            CoreError::modpack("the default global-files profile cannot be deleted"));
    // Taken after the refusals above, so a rejected id does not create the global-files folder.
    auto lock = lock_global_files(data_dir);
    if (!lock) return std::unexpected(lock.error());
    return delete_profile_locked(data_dir, profile_id);
}

CoreResult<GlobalFilesSyncResult> set_instance_global_files(
    const path& data_dir, const std::string& instance_id, bool enabled,
    const std::optional<std::string>& profile_id) {
    if (auto on = require_global_files_enabled(data_dir); !on) return std::unexpected(on.error());
    auto lock = lock_global_files(data_dir);
    if (!lock) return std::unexpected(lock.error());
    return set_instance_locked(data_dir, instance_id, enabled, profile_id);
}

}  // namespace vexora
