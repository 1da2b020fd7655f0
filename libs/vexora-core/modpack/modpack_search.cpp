#include "vexora-core/modpack/modpack_search.hpp"

#include <optional>

#include "modplatform/curseforge/curseforge_client.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/packwiz_error.hpp"
#include "vexora-core/modpack/instance_install.hpp"

namespace vexora {

namespace {

constexpr std::string_view kModpack = "modpack";

template <class T>
CoreResult<T> converted(modplatform::PackResult<T> result) {
    if (!result) return std::unexpected(core_error_from_packwiz(result.error()));
    return std::move(*result);
}

std::vector<modplatform::VersionSummary> summaries_of(
    std::vector<modplatform::ResolvedVersion> versions) {
    std::vector<modplatform::VersionSummary> out;
    out.reserve(versions.size());
    for (auto& v : versions) {
        out.push_back({std::move(v.version_id), std::move(v.version_number),
                       std::move(v.game_versions), std::move(v.loaders)});
    }
    return out;
}

}  // namespace

bool is_curseforge_source(std::string_view source) { return source == "curseforge"; }

CoreResult<std::vector<modplatform::SearchHit>> search_modpacks(
    const CoreContext& core, std::string_view source, const std::string& query,
    const modplatform::SearchFilters& filters, std::uint32_t offset) {
    const auto endpoints = platform::load_endpoints(core.data_dir);
    const std::string type(kModpack);
    // No instance: the clients search modpacks, taking the first listed loader as Modrinth's.
    if (is_curseforge_source(source)) {
        return converted(modplatform::curseforge_search(curseforge_client(core, endpoints), query,
                                                        type, filters, offset, std::nullopt));
    }
    return converted(modplatform::modrinth_search(modrinth_client(core.data_dir, endpoints), query,
                                                  type, filters, offset, std::nullopt));
}

modplatform::FilterOptions modpack_filter_options(const CoreContext& core,
                                                  std::string_view source) {
    const auto endpoints = platform::load_endpoints(core.data_dir);
    const std::string type(kModpack);
    if (is_curseforge_source(source)) {
        return modplatform::curseforge_filter_options(curseforge_client(core, endpoints), type);
    }
    return modplatform::modrinth_filter_options(modrinth_client(core.data_dir, endpoints), type);
}

CoreResult<std::vector<modplatform::VersionSummary>> modpack_versions(
    const CoreContext& core, std::string_view source, const std::string& project_id) {
    const auto endpoints = platform::load_endpoints(core.data_dir);
    auto versions =
        is_curseforge_source(source)
            // No game version or loader filter: the first page of 50, sorted by id text.
            ? modplatform::curseforge_list_files(curseforge_client(core, endpoints), project_id, "",
                                                 std::nullopt)
            : modplatform::modrinth_all_versions(modrinth_client(core.data_dir, endpoints),
                                                 project_id);
    if (!versions) return std::unexpected(core_error_from_packwiz(versions.error()));
    return summaries_of(std::move(*versions));
}

}  // namespace vexora
