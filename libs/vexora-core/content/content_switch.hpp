#pragma once
// Switching a content file off and on (by appending or dropping ".disabled") and removing it
// with its index item. The modpack's managed files cannot be removed, and cannot be switched
// while the modpack is locked. Only files and user_content.json change here.

#include <filesystem>
#include <optional>
#include <string_view>

#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

// The two names of a content file: the game folder joined with `path`, and that followed by
// ".disabled". None when `path` is not a relative path of plain components: such a path names
// no file in either form, so nothing is read, renamed, deleted or written through it.
struct ContentForms {
    std::filesystem::path enabled;
    std::filesystem::path disabled;
};
std::optional<ContentForms> content_file_forms(const std::filesystem::path& game_dir,
                                               std::string_view path);

// The record's `modpack_locked`; true when the record cannot be loaded for any reason.
bool is_modpack_locked(const std::filesystem::path& data_dir, std::string_view instance_id);

// Renames the file to the other form (replacing what has that name) when its current form
// exists; otherwise nothing. A managed path of a locked modpack fails as Modpack "Unlock the
// modpack to disable its content"; an id that is not a plain name as "instance '{}' was not
// found"; a refused rename as "i/o error on {target}: {}".
CoreResult<void> set_content_enabled(const CoreContext& core, std::string_view instance_id,
                                     std::string_view path, bool enabled);

// Deletes both forms (missing ones are no error) and drops the path's items from the index,
// which is saved in every case. A managed path fails as Modpack "Modpack content can't be
// removed", whatever the lock.
CoreResult<void> remove_content(const CoreContext& core, std::string_view instance_id,
                                std::string_view path);

}  // namespace vexora
