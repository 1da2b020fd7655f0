#pragma once
// Filling a profile from an instance: its paths copied into the profile folder without
// replacing anything, and the instance's records of them merged into the shared metadata.

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "vexora-core/content/installed_content.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/global_files/global_files_config.hpp"

namespace vexora {

// The "user_content.json" item of an installed-content row.
nlohmann::json user_item_from_row(const InstalledContent& row);

// Fails with "{} does not exist in the source instance" for a path neither side has.
CoreResult<void> copy_entry_to_profile(const path& data_dir, const GlobalFileProfile& profile,
                                       std::string_view source_instance_id,
                                       const std::vector<InstalledContent>& rows);

}  // namespace vexora
