#pragma once
// The skin screen's changes to an account's presets, each one load, change and save of
// skins.json under the context's skins_lock, and the export of a skin image to Downloads.
// A preset's PNG is deleted only when its `file` is a regular file directly in the skins
// folder: the path comes from a file on disk, which may have been edited.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/skins/skin_library.hpp"

namespace vexora {

// Removes every preset with this id and the first one's file; refuses the selected preset
// (Modpack). An unknown id saves the library unchanged.
CoreResult<void> delete_skin(const CoreContext& core, const std::string& account_id,
                             const std::string& skin_id);

struct PresetChange {
    std::string name;   // made unique among the account's other presets
    std::string model;  // "slim" exactly, else classic
    std::optional<std::string> cape_id;
    std::optional<SkinBytes> data;  // a new texture replaces the file; none keeps it
};
// Keeps the preset's id, place and the selection; the old PNG goes only after a good save.
CoreResult<SavedSkin> update_preset(const CoreContext& core, const std::string& account_id,
                                    const std::string& skin_id, PresetChange change);

// A new preset first in the list with a copy of the source's bytes, model and cape.
CoreResult<SavedSkin> duplicate_skin(const CoreContext& core, const std::string& account_id,
                                     const std::string& skin_id, std::string_view name);

// The export file's base name: Unicode letters and digits, space, '-' and '_' kept, everything
// else '_', then trimmed; "skin" when nothing is left.
std::string export_base_name(std::string_view name);

// Writes the image from an http(s) `source` (exact lower-case scheme) or a local file into the
// Downloads folder as "<base>.png" or the first free "<base> (n).png", shows that folder and
// answers the file's path. Failures are the texts the user reads.
std::expected<std::string, std::string> export_skin(const std::string& source,
                                                    std::string_view name);

}  // namespace vexora
