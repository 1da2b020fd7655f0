#pragma once
// The one table of what every provider answers: search, filter options, a project, its
// versions, resolving one version and the address of its file, and the decorations a browser
// shows (changelog, version number). Work that browses, lists or resolves picks the table of its
// client and never asks which provider it holds; a new provider is a new client alternative and
// a new table. The provider is still compared where its own formats differ, outside this table:
// choosing the client at a command's edge, the two pack archives (Modrinth's index, CurseForge's
// manifest) when a pack is checked, installed or exported, the packwiz mod sources, and records
// that keep a provider's own ids (CurseForge's numbers beside Modrinth's texts) or read another
// launcher's pack type.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "modplatform/curseforge/curseforge_client.hpp"
#include "modplatform/error/pack_error.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "modplatform/provider/provider.hpp"
#include "modplatform/records/platform_records.hpp"

namespace modplatform {

// The client of one provider; its alternative is the provider.
using ProviderClient = std::variant<ModrinthClient, CurseforgeClient>;

Provider provider_of(const ProviderClient& client);

// A project as any provider describes it. `url` and `author` are filled by `detail` only
// where the provider's project record lacks them.
struct PlatformProject {
    std::string id;  // as the platform reports it
    std::string slug;
    std::string title;
    std::string description;
    std::string body;
    std::optional<std::string> icon_url;
    std::optional<std::string> url;  // the project's web page
    std::uint64_t downloads = 0;
    std::string author;
};

struct ProviderOps {
    Provider provider;
    // CurseForge lists a project's files one game version and loader at a time; Modrinth
    // lists every version in one answer.
    bool lists_per_filter;
    // Whether the loaders of a datapack's files name "datapack" (CurseForge's never do).
    bool names_datapack_loader;

    // One page of 20 hits; without an instance the search is of modpacks.
    PackResult<std::vector<SearchHit>> (*search)(const ProviderClient&, const std::string& query,
                                                 const std::string& project_type,
                                                 const SearchFilters& filters, std::uint32_t offset,
                                                 const std::optional<SearchInstance>& instance);
    // Never fails: a list that does not arrive is empty.
    FilterOptions (*filters)(const ProviderClient&, const std::string& project_type);
    // The project record (from the cache when present); nothing on any failure.
    std::optional<PlatformProject> (*project)(const ProviderClient&, const std::string& id);
    // The project with its web page and author: Modrinth finds the author in the cache entry
    // "author-" + id, else the member list (the first owner, ASCII case ignored, else the first
    // member; cached once found), and the page on `modrinth_site`.
    std::optional<PlatformProject> (*detail)(const ProviderClient&, const std::string& id);
    // The versions for one game version and loader, in platform order.
    PackResult<std::vector<ResolvedVersion>> (*versions)(const ProviderClient&,
                                                         const std::string& project_id,
                                                         const std::string& game_version,
                                                         const std::optional<std::string>& loader);
    // Without a game version or loader: Modrinth every version that has a file, CurseForge the
    // first page of 50 files.
    PackResult<std::vector<ResolvedVersion>> (*all_versions)(const ProviderClient&,
                                                             const std::string& project_id);
    // One named version (a Modrinth version id, a CurseForge file id of `project_id`); none
    // when the Modrinth version has no file.
    PackResult<std::optional<ResolvedVersion>> (*resolve)(const ProviderClient&,
                                                          const std::string& project_id,
                                                          const std::string& version_id);
    // The download address of the named version's file; none as for `resolve`.
    PackResult<std::optional<std::string>> (*file_address)(const ProviderClient&,
                                                           const std::string& project_id,
                                                           const std::string& version_id);
    // The changelog as the platform gives it (Modrinth Markdown, CurseForge HTML), untrimmed;
    // nothing when it cannot be had. Modrinth reads only the version id.
    std::optional<std::string> (*changelog)(const ProviderClient&, const std::string& project_id,
                                            const std::string& version_id);
    // The version's number; Modrinth caches it under "v-" + version id.
    std::optional<std::string> (*version_number)(const ProviderClient&,
                                                 const std::string& project_id,
                                                 const std::string& version_id);
};

const ProviderOps& provider_ops(Provider provider);
inline const ProviderOps& provider_ops(const ProviderClient& client) {
    return provider_ops(provider_of(client));
}

// Each provider's table, filled in its own file.
const ProviderOps& modrinth_ops();
const ProviderOps& curseforge_ops();

}  // namespace modplatform
