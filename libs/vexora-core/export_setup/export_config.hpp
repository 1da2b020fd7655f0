#pragma once
// This folder is the export setup, before any pack is made: the export records, an instance's
// saved export configurations and signing key, and the file tree an export is picked from.
//
// An instance's saved export configurations, export_configs.json in its folder. Save, remove
// and upsert hold the instance's store lock for their read-change-write: never call them while
// holding it.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "vexora-core/core/core_error.hpp"
#include "vexora-core/export_setup/export_records.hpp"

namespace vexora {

// In file order; empty when the file is missing or does not read.
std::vector<ExportConfig> load_export_configs(const std::filesystem::path& data_dir,
                                              std::string_view instance_id);
// Writes the whole list (pretty, "[]" when empty), creating the instance folder. A file that
// exists but does not read is first kept aside as "export_configs.json.unreadable-<ms>".
CoreResult<void> save_export_configs(const std::filesystem::path& data_dir,
                                     std::string_view instance_id,
                                     const std::vector<ExportConfig>& configs);
// Drops every configuration with exactly this id and saves the rest, also when none matched.
CoreResult<void> remove_export_config(const std::filesystem::path& data_dir,
                                      std::string_view instance_id, std::string_view config_id);
// Inserts or replaces the configuration by id under the instance's store lock, giving a blank
// id a fresh "export-<seconds>" form (with "-2", "-3", ... when the list has it) and keeping a
// stored created_at; answers what was stored.
CoreResult<ExportConfig> upsert_export_config(const std::filesystem::path& data_dir,
                                              std::string_view instance_id, ExportConfig config);
// The same at a given time, in Unix seconds.
CoreResult<ExportConfig> upsert_export_config(const std::filesystem::path& data_dir,
                                              std::string_view instance_id, ExportConfig config,
                                              std::uint64_t now_seconds);

}  // namespace vexora
