/*
 * Supplies the defaults that must be looked up at run time and the JSON entry points of
 * LauncherSettings, which hand over to the json library and its Record table.
 */
#include "vexora-core/settings/settings.hpp"

#include "json/codec.hpp"
#include "json/text_reader.hpp"
#include "platform/known_folders.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

std::string default_locale() { return "pt"; }

std::optional<std::string> downloads_folder() {
    auto dir = platform::downloads_dir();
    if (!dir) return std::nullopt;
    return display_path(*dir);
}

std::vector<std::string> default_manual_download_folders() {
    auto dir = downloads_folder();
    // An unresolved folder gives an empty list, not a list holding an empty text.
    if (!dir) return {};
    return {*dir};
}

LauncherSettings default_launcher_settings() {
    // The member initialisers supply all but the folder list, which a plain LauncherSettings{}
    // leaves empty.
    LauncherSettings s;
    s.manual_download_folders = default_manual_download_folders();
    return s;
}

json::ReadResult<LauncherSettings> deserialize_LauncherSettings(std::string_view text) {
    return json::read_text<LauncherSettings>(text);
}

json::ReadResult<LauncherSettings> deserialize_LauncherSettings_from_value(
    const json::Value& value) {
    return json::read_value<LauncherSettings>(value);
}

std::string serialize_LauncherSettings(const LauncherSettings& settings) {
    return json::to_text(settings, json::Layout::Compact);
}

std::string serialize_LauncherSettings_pretty(const LauncherSettings& settings) {
    return json::to_text(settings, json::Layout::Pretty);
}

}  // namespace vexora
