#pragma once
// The export's mod lookup for one content file: a pointer to Modrinth or CurseForge for the
// pack's installer to download, or the file's own bytes for the pack to carry.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "modplatform/curseforge/curseforge_client.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "modplatform/pool/run_pack_parallel.hpp"
#include "packwiz/writer/pack_writer.hpp"

namespace vexora {

// What the lookup reads of one installed content row.
struct ModSourceItem {
    std::string name{};
    std::string filename{};
    std::string path{};                       // relative to the game folder
    std::string side{};                       // "client", "server" or anything else
    std::string source{};                     // "modrinth", "curseforge", or another origin
    std::optional<std::string> project_id{};  // Modrinth project id or CurseForge project number
    std::optional<std::string> version_id{};  // Modrinth version id or CurseForge file number
};

// One optional-file setting of an export.
struct ExportOptional {
    bool default_on = false;
    std::string description{};
};

struct ModSourceContext {
    std::filesystem::path game_dir{};
    const modplatform::ModrinthClient& modrinth;
    const modplatform::CurseforgeClient* curseforge = nullptr;  // none when CurseForge is unusable
    std::map<std::string, ExportOptional> optional{};           // by content path
    std::map<std::string, std::vector<std::string>> flavor_assignments{};  // by content path
    bool export_flavors = false;
};

// The PackMod for the item, or nothing when its file cannot be read. Never fails: a lookup
// problem embeds the file.
std::optional<packwiz::PackMod> job_resolve_mod_source(const ModSourceContext& context,
                                                       const ModSourceItem& item);

// The job over every item on the pool, results in input order. Once `stop` is requested no
// further lookup starts: the items not yet looked up are left out.
modplatform::PackResult<std::vector<std::optional<packwiz::PackMod>>> resolve_mod_sources(
    std::span<const ModSourceItem> items, std::size_t concurrency, const ModSourceContext& context,
    const runtime::StopToken& stop = {});

}  // namespace vexora
