#pragma once
// The profiles of the other launcher that keeps them in an SQLite database, app.db, beside
// its folder "profiles".

#include <filesystem>
#include <optional>
#include <vector>

#include "vexora-core/import/importable.hpp"

namespace vexora {

// <roaming>/ModrinthApp when it is a folder, else <roaming>/com.modrinth.theseus when that is.
std::optional<std::filesystem::path> modrinth_app_folder(const std::filesystem::path& roaming);

// The profiles of app.db in the database's order; rows that cannot be read are left out and a
// database that cannot be read gives none. Never fails.
std::vector<ImportableInstance> read_modrinth_app_profiles(const std::filesystem::path& app);

}  // namespace vexora
