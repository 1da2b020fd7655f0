#pragma once
// What the user sees of a pack before it is installed: its optional files to choose from, and
// for a CurseForge pack the files whose authors withhold third-party downloads, each with the
// page to fetch it by hand. Nothing is written apart from the CurseForge lookup cache.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "modplatform/curseforge/curseforge_client.hpp"
#include "modplatform/provider/provider.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/modpack/optional_mod.hpp"
#include "vexora-core/modpack/pack_archive.hpp"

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

// The preview's answer: the files to choose from and the files to fetch by hand.
struct ModpackPreflight {
    std::vector<OptionalMod> optional;
    std::vector<PreflightFile> blocked;
    friend bool operator==(const ModpackPreflight&, const ModpackPreflight&) = default;
};

// A CurseForge pack reads manifest.json, a Modrinth one modrinth.index.json, each under
// kArchiveDocumentLimit. Lookup failures only move the names on to their fallbacks.
CoreResult<std::vector<OptionalMod>> preflight_mrpack_or_zip(
    modplatform::Provider provider, const PackBytes& archive,
    const modplatform::CurseforgeClient& client);

// The manual-only files of a CurseForge pack, in manifest order; empty for a Modrinth pack
// without opening the archive. A project without a web page of its own gets the page
// "/projects/{}/files/{}" below the client's endpoints.curseforge_web.
CoreResult<std::vector<PreflightFile>> preflight_curseforge_files(
    modplatform::Provider provider, const PackBytes& archive,
    const modplatform::CurseforgeClient& client);

}  // namespace vexora

template <>
struct json::Record<vexora::PreflightFile> {
    using T = vexora::PreflightFile;
    static constexpr std::string_view name = "PreflightFile";
    static constexpr auto fields = std::tuple{
        field("id", &T::id),
        field("project_id", &T::project_id),
        field("file_id", &T::file_id),
        field("filename", &T::filename),
        field("name", &T::name),
        field("url", &T::url),
        field("required", &T::required),
        field("sha1", &T::sha1, Presence::Optional),
    };
};

template <>
struct json::Record<vexora::ModpackPreflight> {
    using T = vexora::ModpackPreflight;
    static constexpr std::string_view name = "ModpackPreflight";
    static constexpr auto fields =
        std::tuple{field("optional", &T::optional), field("blocked", &T::blocked)};
};
