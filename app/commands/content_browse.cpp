#include "vexora-core/content/content_browse.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include "app/commands/content.hpp"
#include "modplatform/provider/provider.hpp"
#include "modplatform/records/platform_records.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/content/project_detail.hpp"

namespace app {

Deferred<std::vector<modplatform::SearchHit>> search_content_handler(const SearchContentArgs& args,
                                                                     Services& services) {
    const auto& [id, query, project_type, source, filters, offset] = args;
    return [core = services.state.core, id = std::move(id),
            search = vexora::ContentSearch{std::move(query), std::move(project_type),
                                           modplatform::provider_of_source(source),
                                           std::move(filters), offset}]() {
        return answer(
            vexora::search_content(core, platform::load_endpoints(core.data_dir), id, search));
    };
}

Deferred<modplatform::FilterOptions> content_filter_options_handler(
    const ContentFilterOptionsArgs& args, Services& services) {
    const auto& [id, project_type, source] = args;
    return [core = services.state.core, id = std::move(id), project_type = std::move(project_type),
            provider = modplatform::provider_of_source(source)]() {
        return answer(vexora::content_filter_options(core, platform::load_endpoints(core.data_dir),
                                                     id, project_type, provider));
    };
}

Deferred<std::vector<modplatform::VersionSummary>> content_versions_handler(
    const ContentVersionsArgs& args, Services& services) {
    const auto& [id, project_id, project_type, source, filters] = args;
    return [core = services.state.core, id = std::move(id), project_id = std::move(project_id),
            project_type = std::move(project_type),
            provider = modplatform::provider_of_source(source), filters = std::move(filters)]() {
        return answer(vexora::content_versions(core, platform::load_endpoints(core.data_dir), id,
                                               project_id, project_type, provider, filters));
    };
}

Deferred<vexora::ProjectDetail> content_detail_handler(const ContentDetailArgs& args,
                                                       Services& services) {
    const auto& [id, project_id, source] = args;
    return [core = services.state.core, id = std::move(id), project_id = std::move(project_id),
            provider = modplatform::provider_of_source(source)]() {
        return answer(vexora::content_detail(core, platform::load_endpoints(core.data_dir), id,
                                             project_id, provider));
    };
}

Deferred<std::string> content_changelog_handler(const ContentChangelogArgs& args,
                                                Services& services) {
    const auto& [id, project_id, version_id, source] = args;
    return
        [core = services.state.core, id = std::move(id), project_id = std::move(project_id),
         version_id = std::move(version_id), provider = modplatform::provider_of_source(source)]() {
            return answer(vexora::content_changelog(core, platform::load_endpoints(core.data_dir),
                                                    id, project_id, version_id, provider));
        };
}

Deferred<vexora::ModInfo> mod_info_handler(const ModInfoArgs& args, Services& services) {
    const auto& [id, source, project_id, version_id] = args;
    return [core = services.state.core, id = std::move(id),
            provider = modplatform::provider_of_source(source), project_id = std::move(project_id),
            version_id = std::move(version_id)]() -> Answer<vexora::ModInfo> {
        return (vexora::mod_info(core, platform::load_endpoints(core.data_dir), id, provider,
                                 project_id, version_id));
    };
}

}  // namespace app
