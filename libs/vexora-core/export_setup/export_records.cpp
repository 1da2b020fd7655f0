/*
 * Maps typed format names to ExportFormat, and a format to its JSON name and archive extension.
 */
#include "vexora-core/export_setup/export_records.hpp"

#include <string>

#include "vexora-core/core/text.hpp"

namespace vexora {

std::optional<ExportFormat> parse_export_format(std::string_view text) {
    std::string name(trim_unicode(text));
    if (name.empty()) return std::nullopt;
    // Only ASCII letters fold: a look-alike beyond ASCII names no format.
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Names must match whole after trimming and folding: " MrPack " gives Modrinth, "mrpack2"
    // gives nothing.
    if (name == "packwiz") return ExportFormat::Packwiz;
    if (name == "mrpack" || name == "modrinth") return ExportFormat::Modrinth;
    if (name == "curseforge" || name == "cf") return ExportFormat::Curseforge;
    return std::nullopt;
}

std::string_view export_format_json_name(ExportFormat format) {
    // The enum value is the index, so the names table must keep the order of ExportFormat:
    // Modrinth is 1 and gives "modrinth".
    return json::Enum<ExportFormat>::names[static_cast<std::size_t>(format)];
}

std::string_view export_format_extension(ExportFormat format) {
    return format == ExportFormat::Modrinth ? "mrpack" : "zip";
}

}  // namespace vexora
