#pragma once
// The export records as command arguments and answers: readers of parsed JSON values and the
// compact writer. The readers see one value per member name and visit an object's members in
// ascending byte order of their names, so which member a failure names does not depend on the
// order of the text. A failure is the JSON reader's message.

#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "json/value.hpp"
#include "vexora-core/export_setup/export_records.hpp"

namespace vexora {

std::expected<ExportConfig, std::string> deserialize_ExportConfig_from_value(
    const nlohmann::json& value);
std::expected<ExportSelection, std::string> deserialize_ExportSelection_from_value(
    const nlohmann::json& value);
std::expected<ExportFormat, std::string> deserialize_ExportFormat_from_value(
    const nlohmann::json& value);
std::expected<ExportMeta, std::string> deserialize_ExportMeta_from_value(
    const nlohmann::json& value);

// The same readers over the codec's own value, as the command arguments hold it.
std::expected<ExportConfig, std::string> deserialize_ExportConfig_from_value(
    const json::Value& value);
std::expected<ExportSelection, std::string> deserialize_ExportSelection_from_value(
    const json::Value& value);
std::expected<ExportFormat, std::string> deserialize_ExportFormat_from_value(
    const json::Value& value);
std::expected<ExportMeta, std::string> deserialize_ExportMeta_from_value(const json::Value& value);

// Appends the one-line object: every member in declaration order, no spaces.
void serialize_ExportConfig_compact(const ExportConfig& config, std::string& out);
// "[" objects "," ... "]"
std::string serialize_ExportConfigs_compact(const std::vector<ExportConfig>& configs);

}  // namespace vexora
