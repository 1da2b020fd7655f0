#pragma once
// The export records as command arguments and answers: readers of parsed JSON values and the
// compact writer.

#include <expected>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexora-core/export/export_records.hpp"

namespace vexora {

std::expected<ExportConfig, std::string> deserialize_ExportConfig_from_value(const nlohmann::json& value);
std::expected<ExportSelection, std::string> deserialize_ExportSelection_from_value(const nlohmann::json& value);
std::expected<ExportFormat, std::string> deserialize_ExportFormat_from_value(const nlohmann::json& value);
std::expected<ExportMeta, std::string> deserialize_ExportMeta_from_value(const nlohmann::json& value);

void serialize_ExportConfig_compact(const ExportConfig& config, std::string& out);
// "[" objects "," ... "]"
std::string serialize_ExportConfigs_compact(const std::vector<ExportConfig>& configs);

}  // namespace vexora
