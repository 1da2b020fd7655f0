#pragma once
// What an export makes and contains: the archive format, the selection of content items and
// files with their optional and flavor settings, a saved export setup, the pack header and the
// signing settings.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"

namespace vexora {

enum class ExportFormat { Packwiz, Modrinth, Curseforge };

// Trimmed, ASCII case ignored: "packwiz"; "mrpack", "modrinth"; "curseforge", "cf".
std::optional<ExportFormat> parse_export_format(std::string_view text);
// "packwiz", "modrinth", "curseforge"
std::string_view export_format_json_name(ExportFormat format);
// "zip", "mrpack", "zip"
std::string_view export_format_extension(ExportFormat format);

struct OptionalSpec {
    bool default_on = true;  // "default"
    std::string description;
    friend bool operator==(const OptionalSpec&, const OptionalSpec&) = default;
};

struct FlavorChoiceSpec {
    std::string id;
    std::string name;
    std::string description;
    bool default_on = false;  // "default"
    friend bool operator==(const FlavorChoiceSpec&, const FlavorChoiceSpec&) = default;
};

struct FlavorGroupSpec {
    std::string id;
    std::string name;
    std::string description;
    std::string side = "both";
    std::vector<FlavorChoiceSpec> choices;
    friend bool operator==(const FlavorGroupSpec&, const FlavorGroupSpec&) = default;
};

struct ExportSelection {
    std::vector<std::string> mods;   // content paths
    std::vector<std::string> files;  // game-folder-relative files and folders
    std::vector<std::string> known_mods;
    std::map<std::string, OptionalSpec> optional;  // by content path, byte order
    std::vector<FlavorGroupSpec> flavor_groups;
    std::map<std::string, std::vector<std::string>>
        flavor_assignments;  // content path -> choice ids
    friend bool operator==(const ExportSelection&, const ExportSelection&) = default;
};

struct ExportConfig {
    std::string id;
    std::string name;
    ExportFormat format = ExportFormat::Modrinth;
    std::string pack_name;
    std::string author;
    std::string version;
    ExportSelection selection;
    std::uint64_t created_at = 0;  // Unix seconds; 0: not set yet
    bool unsup = false;            // a packwiz export made for the unsup updater
    bool sign = false;             // signed with the instance's key (only with unsup)
    std::string sign_format;       // "signify", "ed25519"; empty counts as "signify"
    friend bool operator==(const ExportConfig&, const ExportConfig&) = default;
};

// The pack header of an export; empty texts and an absent loader version are completed from
// the instance.
struct ExportMeta {
    std::string name;
    std::string author;
    std::string version;
    std::string mc_version;
    std::string loader;
    std::optional<std::string> loader_version;
    friend bool operator==(const ExportMeta&, const ExportMeta&) = default;
};

// How a packwiz export is signed. Without signing the seed is zero and the key id 0.
struct UnsupSigner {
    enum class Form { None, Ed25519, Signify };
    std::array<std::uint8_t, 32> seed{};
    std::uint64_t key_id = 0;
    Form form = Form::None;
    bool unsup = false;  // the pack carries the unsup files
};

}  // namespace vexora

// The JSON forms, one for files and command arguments alike: every key written in table order;
// absent keys take the member's default, null is refused everywhere; each record also reads
// as an array of its values in table order.

template <>
struct json::Enum<vexora::ExportFormat> {
    static constexpr std::array<std::string_view, 3> names{"packwiz", "modrinth", "curseforge"};
};

template <>
struct json::Record<vexora::OptionalSpec> {
    using T = vexora::OptionalSpec;
    static constexpr std::string_view name = "OptionalSpec";
    static constexpr auto fields = std::tuple{
        field("default", &T::default_on),
        field("description", &T::description),
    };
};

template <>
struct json::Record<vexora::FlavorChoiceSpec> {
    using T = vexora::FlavorChoiceSpec;
    static constexpr std::string_view name = "FlavorChoiceSpec";
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required),
        field("name", &T::name),
        field("description", &T::description),
        field("default", &T::default_on),
    };
};

template <>
struct json::Record<vexora::FlavorGroupSpec> {
    using T = vexora::FlavorGroupSpec;
    static constexpr std::string_view name = "FlavorGroupSpec";
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required), field("name", &T::name),
        field("description", &T::description),   field("side", &T::side),
        field("choices", &T::choices),
    };
};

template <>
struct json::Record<vexora::ExportSelection> {
    using T = vexora::ExportSelection;
    static constexpr std::string_view name = "ExportSelection";
    static constexpr auto fields = std::tuple{
        field("mods", &T::mods),
        field("files", &T::files),
        field("known_mods", &T::known_mods),
        field("optional", &T::optional),
        field("flavor_groups", &T::flavor_groups),
        field("flavor_assignments", &T::flavor_assignments),
    };
};

template <>
struct json::Record<vexora::ExportConfig> {
    using T = vexora::ExportConfig;
    static constexpr std::string_view name = "ExportConfig";
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required),
        field("name", &T::name, Presence::Required),
        field("format", &T::format, Presence::Required),
        field("pack_name", &T::pack_name, Presence::Required),
        field("author", &T::author),
        field("version", &T::version, Presence::Required),
        field("selection", &T::selection, Presence::Required),
        field("created_at", &T::created_at),
        field("unsup", &T::unsup),
        field("sign", &T::sign),
        field("sign_format", &T::sign_format),
    };
};

// Read from the `meta` argument only; as an array all six values must be there.
template <>
struct json::Record<vexora::ExportMeta> {
    using T = vexora::ExportMeta;
    static constexpr std::string_view name = "ExportMeta";
    static constexpr auto fields = std::tuple{
        field("name", &T::name, Presence::Required),
        field("author", &T::author),
        field("version", &T::version, Presence::Required),
        field("mc_version", &T::mc_version, Presence::Required),
        field("loader", &T::loader, Presence::Required),
        field("loader_version", &T::loader_version, Presence::Optional),
    };
};
