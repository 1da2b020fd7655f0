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
#include <vector>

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
    std::vector<std::string> mods;        // content paths
    std::vector<std::string> files;       // game-folder-relative files and folders
    std::vector<std::string> known_mods;
    std::map<std::string, OptionalSpec> optional;  // by content path, byte order
    std::vector<FlavorGroupSpec> flavor_groups;
    std::map<std::string, std::vector<std::string>> flavor_assignments;  // content path -> choice ids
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
