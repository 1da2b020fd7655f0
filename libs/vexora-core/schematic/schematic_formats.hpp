#pragma once
// The vocabulary of the schematic library: the five format names and the four the converter
// handles, the three web sources with their native formats and instance switches, and the
// detection of the mods that read schematics. Pure computation over the values given.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "vexora-core/content/installed_content.hpp"

namespace vexora {

// A format is named by its lower-case file extension without the dot; always in this order.
inline constexpr std::array<std::string_view, 5> kSchematicFormats = {"nbt", "litematic", "schem",
                                                                      "schematic", "mcstructure"};
// The formats the converter reads and writes; "mcstructure" is stored and listed only.
inline constexpr std::array<std::string_view, 4> kConvertibleFormats = {"nbt", "litematic", "schem",
                                                                        "schematic"};

bool is_schematic_format(std::string_view name);
bool is_convertible_format(std::string_view name);

// ASCII letters lowered, every other byte kept.
std::string lower_format_name(std::string_view text);

// The text after the file name's last ".", lower-cased (ASCII); none when the name has no ".",
// when its only "." is the first character, or when nothing follows the last ".".
std::optional<std::string> schematic_extension(std::string_view file_name);
// The file name before its last "."; a name without a ".", or whose only "." is its first
// character, is its own stem.
std::string_view schematic_stem(std::string_view file_name);

struct SchematicSource {
    std::string_view id;
    std::string_view label;
    std::string_view integration_key;  // key of the instance's `integrations` map
    std::vector<std::string_view> native_formats;
};

// The web sources in their fixed order: "createmod", "abfielder", "minecraft-schematics".
const std::vector<SchematicSource>& schematic_sources();

// Ids are compared exactly; an unknown id serves nothing.
std::vector<std::string> provider_native_formats(std::string_view id);
bool provider_serves_format(std::string_view id, std::string_view format);
// The first element that is one of the four convertible formats.
std::optional<std::string> first_convertible_format(const std::vector<std::string>& formats);

struct SchematicModDetection {
    bool create = false;
    bool litematica = false;
    bool worldedit = false;
    friend bool operator==(const SchematicModDetection&, const SchematicModDetection&) = default;
};

// Only enabled rows count.
SchematicModDetection detect_schematic_mods(const std::vector<InstalledContent>& rows);
// The five formats in order, "mcstructure" only with Litematica.
std::vector<std::string> usable_schematic_formats(const SchematicModDetection& mods);

struct SchematicProviderStatus {
    std::string id;
    std::string label;
    bool enabled = false;
    bool detected = false;
    std::vector<std::string> formats;
    std::vector<std::string> native_formats;
    std::optional<std::string> recommended_format;
    friend bool operator==(const SchematicProviderStatus&,
                           const SchematicProviderStatus&) = default;
};

struct SchematicsStatus {
    bool enabled = false;
    bool create_detected = false;
    bool litematica_detected = false;
    bool worldedit_detected = false;
    std::string mode = "providers";
    std::vector<SchematicProviderStatus> providers;
    friend bool operator==(const SchematicsStatus&, const SchematicsStatus&) = default;
};

// A present `integrations` key decides a source's switch; an absent one means "any mod
// detected". With Create detected, "createmod" comes first, else last.
SchematicsStatus schematic_support_status(const std::map<std::string, bool>& integrations,
                                          const std::vector<InstalledContent>& rows);

// Compact JSON for the front end, absent values as null.
std::string serialize_SchematicsStatus(const SchematicsStatus& status);

}  // namespace vexora

template <>
struct json::Record<vexora::SchematicProviderStatus> {
    using T = vexora::SchematicProviderStatus;
    static constexpr std::string_view name = "SchematicProviderStatus";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required),
        field("label", &T::label, Presence::Required),
        field("enabled", &T::enabled, Presence::Required),
        field("detected", &T::detected, Presence::Required),
        field("formats", &T::formats, Presence::Required),
        field("native_formats", &T::native_formats, Presence::Required),
        field("recommended_format", &T::recommended_format, Presence::Optional),
    };
};

template <>
struct json::Record<vexora::SchematicsStatus> {
    using T = vexora::SchematicsStatus;
    static constexpr std::string_view name = "SchematicsStatus";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        field("enabled", &T::enabled, Presence::Required),
        field("create_detected", &T::create_detected, Presence::Required),
        field("litematica_detected", &T::litematica_detected, Presence::Required),
        field("worldedit_detected", &T::worldedit_detected, Presence::Required),
        field("mode", &T::mode, Presence::Required),
        field("providers", &T::providers, Presence::Required),
    };
};
