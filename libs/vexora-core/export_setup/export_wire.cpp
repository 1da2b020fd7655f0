#include "vexora-core/export_setup/export_wire.hpp"

#include "json/codec.hpp"

namespace vexora {

namespace {

// Through the argument parser's form: objects sorted by name bytes, a name given twice kept for
// the reader to refuse.
template <class T>
std::expected<T, std::string> read_parsed(const json::Value& value) {
    auto normal = json::parse_arguments(json::to_compact(value));
    if (!normal) return std::unexpected(normal.error().to_string());
    auto r = json::read_value<T>(*normal, json::Origin::Parsed);
    if (!r) return std::unexpected(r.error().to_string());
    return std::move(*r);
}

template <class T>
std::expected<T, std::string> read_parsed(const nlohmann::json& value) {
    std::string text;
    try {
        text = value.dump();
    } catch (const nlohmann::json::exception& e) {
        return std::unexpected(std::string(e.what()));  // a string that is not UTF-8
    }
    auto parsed = json::parse_value(text);
    if (!parsed) return std::unexpected(parsed.error().to_string());
    auto r = json::read_value<T>(*parsed, json::Origin::Parsed);
    if (!r) return std::unexpected(r.error().to_string());
    return std::move(*r);
}

}  // namespace

std::expected<ExportConfig, std::string> deserialize_ExportConfig_from_value(
    const nlohmann::json& value) {
    return read_parsed<ExportConfig>(value);
}
std::expected<ExportSelection, std::string> deserialize_ExportSelection_from_value(
    const nlohmann::json& value) {
    return read_parsed<ExportSelection>(value);
}
std::expected<ExportFormat, std::string> deserialize_ExportFormat_from_value(
    const nlohmann::json& value) {
    return read_parsed<ExportFormat>(value);
}
std::expected<ExportMeta, std::string> deserialize_ExportMeta_from_value(
    const nlohmann::json& value) {
    return read_parsed<ExportMeta>(value);
}

std::expected<ExportConfig, std::string> deserialize_ExportConfig_from_value(
    const json::Value& value) {
    return read_parsed<ExportConfig>(value);
}
std::expected<ExportSelection, std::string> deserialize_ExportSelection_from_value(
    const json::Value& value) {
    return read_parsed<ExportSelection>(value);
}
std::expected<ExportFormat, std::string> deserialize_ExportFormat_from_value(
    const json::Value& value) {
    return read_parsed<ExportFormat>(value);
}
std::expected<ExportMeta, std::string> deserialize_ExportMeta_from_value(const json::Value& value) {
    return read_parsed<ExportMeta>(value);
}

void serialize_ExportConfig_compact(const ExportConfig& config, std::string& out) {
    json::Writer w(out, json::Layout::Compact);
    json::Codec<ExportConfig>::write(w, config);
}

std::string serialize_ExportConfigs_compact(const std::vector<ExportConfig>& configs) {
    return json::to_text(configs, json::Layout::Compact);
}

}  // namespace vexora
