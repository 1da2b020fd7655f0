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

std::expected<BlockingWork, std::string> search_content_command(const Args& args,
                                                                Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("query"),
                          key<std::string>("projectType"), key<std::string>("source"),
                          key<modplatform::SearchFilters>("filters"), key<std::uint32_t>("offset"));
    if (!read) return std::unexpected(read.error());
    auto& [id, query, project_type, source, filters, offset] = *read;
    return [core = services.state.core, id = std::move(id),
            search = vexora::ContentSearch{std::move(query), std::move(project_type),
                                           modplatform::provider_of_source(source),
                                           std::move(filters), offset}]() -> CommandResult {
        auto hits =
            vexora::search_content(core, platform::load_endpoints(core.data_dir), id, search);
        if (!hits) return fail(hits.error());
        return modplatform::serialize_search_hits(std::move(*hits));
    };
}

std::expected<BlockingWork, std::string> content_filter_options_command(const Args& args,
                                                                        Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("projectType"),
                          key<std::string>("source"));
    if (!read) return std::unexpected(read.error());
    auto& [id, project_type, source] = *read;
    return [core = services.state.core, id = std::move(id), project_type = std::move(project_type),
            provider = modplatform::provider_of_source(source)]() -> CommandResult {
        auto options = vexora::content_filter_options(core, platform::load_endpoints(core.data_dir),
                                                      id, project_type, provider);
        if (!options) return fail(options.error());
        return modplatform::serialize_FilterOptions(*options);
    };
}

std::expected<BlockingWork, std::string> content_versions_command(const Args& args,
                                                                  Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("projectId"),
                          key<std::string>("projectType"), key<std::string>("source"),
                          key<modplatform::SearchFilters>("filters"));
    if (!read) return std::unexpected(read.error());
    auto& [id, project_id, project_type, source, filters] = *read;
    return [core = services.state.core, id = std::move(id), project_id = std::move(project_id),
            project_type = std::move(project_type),
            provider = modplatform::provider_of_source(source),
            filters = std::move(filters)]() -> CommandResult {
        auto versions = vexora::content_versions(core, platform::load_endpoints(core.data_dir), id,
                                                 project_id, project_type, provider, filters);
        if (!versions) return fail(versions.error());
        return modplatform::serialize_version_summaries(std::move(*versions));
    };
}

std::expected<BlockingWork, std::string> content_detail_command(const Args& args,
                                                                Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("projectId"),
                          key<std::string>("source"));
    if (!read) return std::unexpected(read.error());
    auto& [id, project_id, source] = *read;
    return [core = services.state.core, id = std::move(id), project_id = std::move(project_id),
            provider = modplatform::provider_of_source(source)]() -> CommandResult {
        return answer(vexora::content_detail(core, platform::load_endpoints(core.data_dir), id,
                                             project_id, provider));
    };
}

std::expected<BlockingWork, std::string> content_changelog_command(const Args& args,
                                                                   Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("projectId"),
                          key<std::string>("versionId"), key<std::string>("source"));
    if (!read) return std::unexpected(read.error());
    auto& [id, project_id, version_id, source] = *read;
    return [core = services.state.core, id = std::move(id), project_id = std::move(project_id),
            version_id = std::move(version_id),
            provider = modplatform::provider_of_source(source)]() -> CommandResult {
        return answer(vexora::content_changelog(core, platform::load_endpoints(core.data_dir), id,
                                                project_id, version_id, provider));
    };
}

std::expected<BlockingWork, std::string> mod_info_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("source"),
                          key<std::string>("projectId"), optional_key<std::string>("versionId"));
    if (!read) return std::unexpected(read.error());
    auto& [id, source, project_id, version_id] = *read;
    return [core = services.state.core, id = std::move(id),
            provider = modplatform::provider_of_source(source), project_id = std::move(project_id),
            version_id = std::move(version_id)]() -> CommandResult {
        return ok(vexora::mod_info(core, platform::load_endpoints(core.data_dir), id, provider,
                                   project_id, version_id));
    };
}

}  // namespace app
