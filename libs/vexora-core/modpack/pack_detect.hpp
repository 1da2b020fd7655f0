#pragma once
// What kind of pack a local file is, from its name or its archive's marker entries alone.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "json/record.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

struct DetectedPackFile {
    std::string kind{};                   // "packwiz", "mrpack" or "curseforge"
    std::optional<std::string> source{};  // "modrinth", "curseforge"; none for packwiz
    bool unsup = false;                   // a packwiz archive holding an unsup.toml
    friend bool operator==(const DetectedPackFile&, const DetectedPackFile&) = default;
};

// A ".mrpack" name (ASCII case ignored) answers at once without opening the file. Otherwise the
// file is read whole: Io on the path; Modpack "not a valid zip: {}"; Modpack "unrecognized pack
// file (expected a packwiz, CurseForge, or Modrinth pack)". pack.toml wins over
// modrinth.index.json, which wins over manifest.json, at any depth.
CoreResult<DetectedPackFile> detect_pack_kind(const std::filesystem::path& file);

}  // namespace vexora

// The front end's PackFileInfo.
template <>
struct json::Record<vexora::DetectedPackFile> {
    using T = vexora::DetectedPackFile;
    static constexpr std::string_view name = "PackFileInfo";
    static constexpr auto fields = std::tuple{
        field("kind", &T::kind),
        field("source", &T::source, Presence::Optional),
        field("unsup", &T::unsup),
    };
};
