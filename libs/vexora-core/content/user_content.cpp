/*
 * Loads, edits and saves the index of user-added content of one instance. Each function first
 * turns the instance id into a file path, and the record lock is keyed by that same path.
 * change_user_content joins the parts: lock, load, run the callback, save. Saving goes through
 * user_content_text, which drops repeated paths. Loading and saving take no lock themselves, so a
 * caller that pairs them must hold lock_user_content around both.
 */
#include "vexora-core/content/user_content.hpp"

#include <set>
#include <system_error>

#include "json/codec.hpp"
#include "platform/atomic_file.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace vexora {

namespace {

const path& data_dir_of(const InstanceContext& context) { return context.core->data_dir; }

}  // namespace

std::vector<UserItem> load_user_content(const InstanceContext& context) {
    auto file = user_content_path(data_dir_of(context), context.instance_id);
    if (!file) return {};
    auto bytes = platform::read_file(*file);
    if (!bytes) return {};
    auto index = json::read_text<UserContent>(*bytes);
    if (!index) return {};
    return std::move(index->items);
}

std::string user_content_text(const std::vector<UserItem>& items) {
    std::vector<UserItem> kept;
    kept.reserve(items.size());
    // The views point into `items`, which outlives the set, so no path is copied. Paths a, b, a
    // give a, b: the later a is dropped.
    std::set<std::string_view> paths;
    for (const UserItem& item : items)
        if (paths.insert(item.path).second) kept.push_back(item);
    return json::to_text(UserContent{std::move(kept)}, json::Layout::Pretty);
}

CoreResult<void> save_user_content(const InstanceContext& context,
                                   const std::vector<UserItem>& items) {
    auto file = user_content_path(data_dir_of(context), context.instance_id);
    if (!file) return std::unexpected(std::move(file.error()));
    if (file->has_parent_path()) {
        std::error_code code;
        std::filesystem::create_directories(file->parent_path(), code);
        if (code) return std::unexpected(CoreError::io(file->parent_path(), code));
    }
    // Replaced whole so that a failed write never leaves a truncated index behind.
    if (auto written = platform::atomic_replace(*file, user_content_text(items)); !written)
        return std::unexpected(CoreError::io(*file, written.error()));
    return {};
}

std::unique_lock<std::mutex> lock_user_content(const InstanceContext& context) {
    auto file = user_content_path(data_dir_of(context), context.instance_id);
    if (!file) return {};
    return context.core->record_locks->lock(*file);
}

CoreResult<void> change_user_content(const InstanceContext& context,
                                     const std::function<void(std::vector<UserItem>&)>& change) {
    // Held until return, so the save is covered too. The std::mutex is not recursive: `change`
    // must not lock the same index again. With an id that names no index, `change` still runs on
    // an empty list and the save then returns the error.
    auto held = lock_user_content(context);
    std::vector<UserItem> items = load_user_content(context);
    change(items);
    return save_user_content(context, items);
}

}  // namespace vexora
