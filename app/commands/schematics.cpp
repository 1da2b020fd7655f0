#include "app/commands/schematics.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "platform/endpoints.hpp"
#include "vexora-core/schematic/schematic_cache.hpp"
#include "vexora-core/schematic/schematic_records.hpp"
#include "vexora-core/schematic/schematic_sources.hpp"

namespace app {
namespace {

// The record in compact JSON by its own writer, or the error's display text.
// What the browsing work takes along: the table and where endpoints.json lies.
struct WebContext {
    std::shared_ptr<const vexora::SchematicSources> sources;
    std::filesystem::path data_dir;

    platform::Endpoints endpoints() const { return platform::load_endpoints(data_dir); }
};

WebContext web_context(const Services& services) {
    return {services.state.schematic_sources, services.state.core.data_dir};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Browsing the web sources

Deferred<vexora::SchematicHome> schematics_home_handler(const SchematicsHomeArgs& args,
                                                        Services& services) {
    return [web = web_context(services), provider = args.provider]() {
        return answer(web.sources->schematics_home_provider(web.endpoints(), provider));
    };
}

Deferred<vexora::SchematicSearch> schematics_search_handler(const SchematicsSearchArgs& args,
                                                            Services& services) {
    const auto& [provider, params] = args;
    return [web = web_context(services), provider = std::move(provider),
            params = std::move(params)]() {
        return answer(web.sources->search_provider_schematics(web.endpoints(), provider, params));
    };
}

Deferred<vexora::SchematicFilters> schematics_filters_handler(const SchematicsFiltersArgs& args,
                                                              Services& services) {
    return [web = web_context(services), provider = args.provider]() {
        return answer(web.sources->provider_filters(web.endpoints(), provider));
    };
}

Deferred<vexora::SchematicDetail> schematic_detail_handler(const SchematicDetailArgs& args,
                                                           Services& services) {
    const auto& [provider, name] = args;
    return [web = web_context(services), provider = std::move(provider), name = std::move(name)]() {
        return answer(web.sources->fetch_schematic_detail(web.endpoints(), provider, name));
    };
}

Deferred<std::vector<vexora::SchematicStat>> schematic_stats_handler(const SchematicStatsArgs& args,
                                                                     Services& services) {
    return [data_dir = services.state.core.data_dir, names = args.names]() {
        return answer(vexora::fetch_schematic_stats(platform::load_endpoints(data_dir), names));
    };
}

}  // namespace app
