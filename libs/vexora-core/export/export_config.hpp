#pragma once
// An instance's saved export configurations, export_configs.json in its folder.

#include <filesystem>
#include <string_view>
#include <vector>

#include "vexora-core/core/core_error.hpp"
#include "vexora-core/export/export_records.hpp"

namespace vexora {

// In file order; empty when the file is missing or does not read.
std::vector<ExportConfig> load_export_configs(const std::filesystem::path& data_dir, std::string_view instance_id);
CoreResult<void> save_export_configs(const std::filesystem::path& data_dir, std::string_view instance_id,
                                     const std::vector<ExportConfig>& configs);
CoreResult<void> remove_export_config(const std::filesystem::path& data_dir, std::string_view instance_id,
                                      std::string_view config_id);
// Inserts or replaces the configuration by id under the instance's store lock, giving a blank
// id a fresh "export-<seconds>" form and keeping a stored created_at; answers what was stored.
CoreResult<ExportConfig> upsert_export_config(const std::filesystem::path& data_dir, std::string_view instance_id,
                                              ExportConfig config);

}  // namespace vexora
