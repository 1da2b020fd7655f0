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

}  // namespace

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

}  // namespace vexora
