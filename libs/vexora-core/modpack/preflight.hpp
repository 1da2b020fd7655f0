#pragma once
// What the user sees of a pack before it is installed: its optional files to choose from, and
// for a CurseForge pack the files whose authors withhold third-party downloads, each with the
// page to fetch it by hand. Nothing is written apart from the CurseForge lookup cache.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "packwiz/curseforge/curseforge_client.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/modpack/optional_mod.hpp"

namespace vexora {

// One file the user must download by hand.
struct PreflightFile {
    std::string id;  // "{project}:{file}"
    std::string project_id;
    std::string file_id;
    std::string filename;
    std::string name;
    std::string url;  // the page to download it from
    bool required = true;
    std::optional<std::string> sha1;
    friend bool operator==(const PreflightFile&, const PreflightFile&) = default;
};

// `kind` "curseforge" reads manifest.json, any other kind modrinth.index.json. Lookup failures
// only move the names on to their fallbacks.
CoreResult<std::vector<OptionalMod>> preflight_mrpack_or_zip(
    std::string_view kind, std::string_view archive, const packwiz::CurseforgeClient& client);

// The manual-only files of a CurseForge pack, in manifest order; empty for any other kind
// without opening the archive. A project without a web page of its own gets the page
// "/projects/{}/files/{}" below the client's endpoints.curseforge_web.
CoreResult<std::vector<PreflightFile>> preflight_curseforge_files(
    std::string_view kind, std::string_view archive, const packwiz::CurseforgeClient& client);

}  // namespace vexora
