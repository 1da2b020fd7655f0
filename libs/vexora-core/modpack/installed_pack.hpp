#pragma once
// What a Modrinth or CurseForge pack install reports back, so that its caller can bring the
// instance record into line with the pack.

#include <optional>
#include <string>

#include "vexora-core/core/loader.hpp"

namespace vexora {

struct InstalledPackInfo {
    std::string name;               // the pack's name, or the instance id when the pack gives none
    std::string version;            // the version label handed to the install
    std::string minecraft_version;  // empty when the pack names none
    std::optional<std::string> loader_version;  // absent with no loader
    std::optional<std::string> icon;  // the pack's icon.png bytes; never for Modrinth packs
    LoaderKind loader = LoaderKind::Vanilla;

    friend bool operator==(const InstalledPackInfo&, const InstalledPackInfo&) = default;
};

}  // namespace vexora
