#pragma once
// The steps of import_external_instances (declared in importable.hpp): the record of a new
// instance made from an entry, the folder of its group and the game folder copied from.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "vexora-core/import/importable.hpp"
#include "vexora-core/instance/instance.hpp"
#include "vexora-core/settings/settings.hpp"

namespace vexora {

// "f-" and the slug of the group name, with "-1", "-2", ... while a folder has that id.
std::string group_folder_id(std::string_view group, const std::vector<InstanceFolder>& folders);

// The record of a new instance for the entry; its folder_id is left for the caller.
Instance imported_instance_record(const ImportableInstance& entry, std::string id,
                                  std::string name);

// The entry's game folder: for the MultiMC family ".minecraft", else "minecraft", else the
// instance folder itself; for the others the entry's folder.
std::filesystem::path source_game_folder(const ImportableInstance& entry);

}  // namespace vexora
