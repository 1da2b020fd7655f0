#include "app/commands/modpack_catalog.hpp"

#include <cstdint>

#include "modplatform/provider/provider.hpp"
#include "modplatform/records/platform_records.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/modpack/modpack_search.hpp"
#include "vexora-core/modpack/modpack_status.hpp"

namespace app {

Deferred<std::vector<modplatform::SearchHit>> search_modpacks_handler(
    const SearchModpacksArgs& args, Services& services) {
    // The record codec gives the filters' own reasons ("struct SearchFilters", a list of more
    // than eleven values, a null list) and a u32 offset refuses negative and fractional numbers.
    const auto& [source, query, filters, offset] = args;
    return [core = services.state.core, provider = modplatform::provider_of_source(source),
            query = std::move(query), filters = std::move(filters), offset]() {
        return answer(vexora::search_modpacks(core, platform::load_endpoints(core.data_dir),
                                              provider, query, filters, offset));
    };
}

Deferred<modplatform::FilterOptions> modpack_filter_options_handler(
    const ModpackFilterOptionsArgs& args, Services& services) {
    return [core = services.state.core, provider = modplatform::provider_of_source(
                                            args.source)]() -> Answer<modplatform::FilterOptions> {
        return vexora::modpack_filter_options(core, platform::load_endpoints(core.data_dir),
                                              provider);
    };
}

Deferred<std::vector<modplatform::VersionSummary>> modpack_versions_handler(
    const ModpackVersionsArgs& args, Services& services) {
    const auto& [source, project_id] = args;
    return [core = services.state.core, provider = modplatform::provider_of_source(source),
            project_id = std::move(project_id)]() {
        return answer(vexora::modpack_versions(core, platform::load_endpoints(core.data_dir),
                                               provider, project_id));
    };
}

Deferred<vexora::ModpackStatus> modpack_status_handler(const InstanceArgs& args,
                                                       Services& services) {
    return [core = services.state.core, id = args.instance_id]() {
        return answer(vexora::modpack_status(core, id));
    };
}

}  // namespace app
