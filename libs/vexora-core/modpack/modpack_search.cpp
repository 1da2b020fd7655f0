#include "vexora-core/modpack/modpack_search.hpp"

#include <optional>

#include "packwiz/curseforge/curseforge_client.hpp"
#include "packwiz/modrinth/modrinth_client.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/packwiz_error.hpp"
#include "vexora-core/modpack/instance_install.hpp"

namespace vexora {

namespace {

constexpr std::string_view kModpack = "modpack";

template <class T>
CoreResult<T> converted(packwiz::PackResult<T> result) {
    if (!result) return std::unexpected(core_error_from_packwiz(result.error()));
    return std::move(*result);
}

std::vector<packwiz::VersionSummary> summaries_of(std::vector<packwiz::ResolvedVersion> versions) {
    std::vector<packwiz::VersionSummary> out;
    out.reserve(versions.size());
    for (auto& v : versions) {
        out.push_back({std::move(v.version_id), std::move(v.version_number),
                       std::move(v.game_versions), std::move(v.loaders)});
    }
    return out;
}

}  // namespace

bool is_curseforge_source(std::string_view source) { return source == "curseforge"; }

CoreResult<std::vector<packwiz::SearchHit>> search_modpacks(const CoreContext& core,
                                                            std::string_view source,
                                                            const std::string& query,
                                                            const packwiz::SearchFilters& filters,
                                                            std::uint32_t offset) {
    const auto endpoints = platform::load_endpoints(core.data_dir);
    const std::string type(kModpack);
    // No instance: the clients search modpacks, taking the first listed loader as Modrinth's.
    if (is_curseforge_source(source)) {
        return converted(packwiz::curseforge_search(curseforge_client(core, endpoints), query,
                                                    type, filters, offset, std::nullopt));
    }
    return converted(packwiz::modrinth_search(modrinth_client(core.data_dir, endpoints), query,
                                              type, filters, offset, std::nullopt));
}

packwiz::FilterOptions modpack_filter_options(const CoreContext& core, std::string_view source) {
    const auto endpoints = platform::load_endpoints(core.data_dir);
    const std::string type(kModpack);
    if (is_curseforge_source(source)) {
        return packwiz::curseforge_filter_options(curseforge_client(core, endpoints), type);
    }
    return packwiz::modrinth_filter_options(modrinth_client(core.data_dir, endpoints), type);
}

CoreResult<std::vector<packwiz::VersionSummary>> modpack_versions(const CoreContext& core,
                                                                  std::string_view source,
                                                                  const std::string& project_id) {
    const auto endpoints = platform::load_endpoints(core.data_dir);
    auto versions =
        is_curseforge_source(source)
            // No game version or loader filter: the first page of 50, sorted by id text.
            ? packwiz::curseforge_list_files(curseforge_client(core, endpoints), project_id, "",
                                             std::nullopt)
            : packwiz::modrinth_all_versions(modrinth_client(core.data_dir, endpoints),
                                             project_id);
    if (!versions) return std::unexpected(core_error_from_packwiz(versions.error()));
    return summaries_of(std::move(*versions));
}

}  // namespace vexora
