#pragma once
// The export records as command arguments: readers of the codec's parsed values. The readers see
// one value per member name and visit an object's members in ascending byte order of their
// names, so which member a failure names does not depend on the order of the text. A failure is
// the JSON reader's message.

#include <expected>
#include <string>

#include "json/value.hpp"
#include "vexora-core/export_setup/export_records.hpp"

namespace vexora {

// The readers over the codec's own value, as the command arguments hold it.
std::expected<ExportConfig, std::string> deserialize_ExportConfig_from_value(
    const json::Value& value);
std::expected<ExportSelection, std::string> deserialize_ExportSelection_from_value(
    const json::Value& value);
std::expected<ExportFormat, std::string> deserialize_ExportFormat_from_value(
    const json::Value& value);
std::expected<ExportMeta, std::string> deserialize_ExportMeta_from_value(const json::Value& value);

}  // namespace vexora
