/*
 * Works out from an instance's installed content rows and its integrations map which schematic
 * sources are switched on and which formats they offer. schematic_support_status drives this: the
 * rows become mod flags, the flags become the usable formats and a recommendation, and these are
 * copied into one entry for each source in the table. The extension, stem and lookup helpers stand
 * on their own and use the same source table and the header's format arrays. Nothing here touches
 * the disk, and the state shared between calls is constant.
 */
#include "vexora-core/schematic/schematic_formats.hpp"

#include <algorithm>

#include "json/codec.hpp"

namespace vexora {

namespace {

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

template <std::size_t N>
bool one_of(const std::optional<std::string>& value, const std::array<std::string_view, N>& set) {
    // An absent value stops at the first test, before it is dereferenced. The comparison is exact,
    // case included.
    return value && std::find(set.begin(), set.end(), *value) != set.end();
}

constexpr std::array<std::string_view, 4> kCreateIds = {"328085", "624165", "LNytGWDc", "Xbc0uyRg"};
constexpr std::array<std::string_view, 5> kLitematicaIds = {"308892", "912441", "bEpr0Arc",
                                                            "dCKRaeBC", "eJObCFt0"};
constexpr std::array<std::string_view, 2> kWorldEditIds = {"225608", "1u6JkXh5"};
// Searched for in lowered text, so an entry with a capital letter would never match.
constexpr std::array<std::string_view, 4> kLitematicaNames = {"litematica", "forgematica",
                                                              "litematica-forge", "schematica"};

}  // namespace

bool is_schematic_format(std::string_view name) {
    return std::find(kSchematicFormats.begin(), kSchematicFormats.end(), name) !=
           kSchematicFormats.end();
}

bool is_convertible_format(std::string_view name) {
    return std::find(kConvertibleFormats.begin(), kConvertibleFormats.end(), name) !=
           kConvertibleFormats.end();
}

std::string lower_format_name(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // The plain range test does not depend on the locale and leaves the bytes of multi-byte
        // UTF-8 characters as they are.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::optional<std::string> schematic_extension(std::string_view file_name) {
    const auto dot = file_name.rfind('.');
    // "a.b.NBT" gives "nbt", while ".nbt" and "house." give none.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == file_name.size())
        return std::nullopt;
    return lower_format_name(file_name.substr(dot + 1));
}

std::string_view schematic_stem(std::string_view file_name) {
    const auto dot = file_name.rfind('.');
    // "v1.2.nbt" gives "v1.2", and "house." gives "house" although it has no extension. The result
    // is a view into the caller's text and must not outlive it.
    if (dot == std::string_view::npos || dot == 0) return file_name;
    return file_name.substr(0, dot);
}

const std::vector<SchematicSource>& schematic_sources() {
    static const std::vector<SchematicSource> sources = {
        {"createmod", "CreateMod", "createmod_schematics", {"nbt"}},
        {"abfielder", "Abfielder", "abfielder_schematics", {"litematic", "schem", "mcstructure"}},
        {"minecraft-schematics",
         "Minecraft Schematics",
         "minecraft_schematics",
         {"schem", "schematic"}},
    };
    return sources;
}

std::vector<std::string> provider_native_formats(std::string_view id) {
    for (const auto& source : schematic_sources()) {
        if (source.id == id) return {source.native_formats.begin(), source.native_formats.end()};
    }
    return {};
}

bool provider_serves_format(std::string_view id, std::string_view format) {
    for (const auto& source : schematic_sources()) {
        // The first source with this id settles the answer, so "abfielder" with "nbt" is false
        // without looking further.
        if (source.id == id)
            return std::find(source.native_formats.begin(), source.native_formats.end(), format) !=
                   source.native_formats.end();
    }
    return false;
}

std::optional<std::string> first_convertible_format(const std::vector<std::string>& formats) {
    for (const auto& format : formats) {
        // The caller's order decides, not that of kConvertibleFormats: "mcstructure", "schem",
        // "nbt" gives "schem".
        if (is_convertible_format(format)) return format;
    }
    return std::nullopt;
}

SchematicModDetection detect_schematic_mods(const std::vector<InstalledContent>& rows) {
    SchematicModDetection found;
    for (const auto& row : rows) {
        if (!row.enabled) continue;
        // Joined with spaces so that one search covers all four fields; no searched name contains
        // a space, so a match cannot straddle two of them. The id sets are tested against the raw
        // project_id instead, because lowering would break mixed-case ids.
        const std::string text =
            lower_format_name(row.filename + " " + row.name + " " + row.title.value_or("") + " " +
                              row.project_id.value_or(""));
        // "creative" vetoes only the name rule: an id match always counts.
        if (one_of(row.project_id, kCreateIds) ||
            (contains(text, "create-") && !contains(text, "creative")))
            found.create = true;
        if (one_of(row.project_id, kLitematicaIds) ||
            std::any_of(kLitematicaNames.begin(), kLitematicaNames.end(),
                        [&](std::string_view name) { return contains(text, name); }))
            found.litematica = true;
        if (one_of(row.project_id, kWorldEditIds) || contains(text, "worldedit"))
            found.worldedit = true;
    }
    return found;
}

std::vector<std::string> usable_schematic_formats(const SchematicModDetection& mods) {
    std::vector<std::string> out;
    for (auto format : kSchematicFormats) {
        if (format != "mcstructure" || mods.litematica) out.emplace_back(format);
    }
    return out;
}

SchematicsStatus schematic_support_status(const std::map<std::string, bool>& integrations,
                                          const std::vector<InstalledContent>& rows) {
    const SchematicModDetection mods = detect_schematic_mods(rows);
    const bool any = mods.create || mods.litematica || mods.worldedit;
    const std::vector<std::string> formats = usable_schematic_formats(mods);
    std::optional<std::string> recommended;
    // Create alone or with Litematica recommends "nbt"; once WorldEdit is present there is no
    // recommendation.
    if (mods.create && !mods.worldedit) recommended = "nbt";

    SchematicsStatus status;
    status.create_detected = mods.create;
    status.litematica_detected = mods.litematica;
    status.worldedit_detected = mods.worldedit;
    for (const auto& source : schematic_sources()) {
        SchematicProviderStatus entry;
        entry.id = source.id;
        entry.label = source.label;
        const auto set = integrations.find(std::string(source.integration_key));
        // A stored false keeps the source off even with Create installed; only a missing key falls
        // back to the detected mods.
        entry.enabled = set != integrations.end() ? set->second : any;
        entry.detected = any;
        entry.formats = formats;
        entry.native_formats.assign(source.native_formats.begin(), source.native_formats.end());
        entry.recommended_format = recommended;
        // One enabled source is enough, so a key set to true enables the whole status even when no
        // mod was found.
        status.enabled = status.enabled || entry.enabled;
        // The table is never empty, so neither is this list, which the begin() + 1 below relies
        // on.
        status.providers.push_back(std::move(entry));
    }
    // The table holds createmod first; without Create it moves to the end.
    if (!mods.create)
        std::rotate(status.providers.begin(), status.providers.begin() + 1, status.providers.end());
    return status;
}

std::string serialize_SchematicsStatus(const SchematicsStatus& status) {
    // The text holds the fields listed in the header's json::Record specializations, so a new
    // member needs an entry there to appear.
    return json::to_text(status, json::Layout::Compact);
}

}  // namespace vexora
