#include "app/commands/modpack_catalog.hpp"

#include <cstdint>

#include "modplatform/provider/provider.hpp"
#include "modplatform/records/platform_records.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/modpack/modpack_search.hpp"
#include "vexora-core/modpack/modpack_status.hpp"

namespace app {

std::expected<BlockingWork, std::string> search_modpacks_command(const Args& args,
                                                                 Services& services) {
    // The record codec gives the filters' own reasons ("struct SearchFilters", a list of more
    // than eleven values, a null list) and a u32 offset refuses negative and fractional numbers.
    auto read = args.read(key<std::string>("source"), key<std::string>("query"),
                          key<modplatform::SearchFilters>("filters"), key<std::uint32_t>("offset"));
    if (!read) return std::unexpected(read.error());
    auto& [source, query, filters, offset] = *read;
    return [core = services.state.core, provider = modplatform::provider_of_source(source),
            query = std::move(query), filters = std::move(filters), offset]() -> CommandResult {
        auto hits = vexora::search_modpacks(core, platform::load_endpoints(core.data_dir), provider,
                                            query, filters, offset);
        if (!hits) return fail(hits.error());
        return modplatform::serialize_search_hits(std::move(*hits));
    };
}

std::expected<BlockingWork, std::string> modpack_filter_options_command(const Args& args,
                                                                        Services& services) {
    auto read = args.read(key<std::string>("source"));
    if (!read) return std::unexpected(read.error());
    return [core = services.state.core,
            provider = modplatform::provider_of_source(std::get<0>(*read))]() -> CommandResult {
        return modplatform::serialize_FilterOptions(vexora::modpack_filter_options(
            core, platform::load_endpoints(core.data_dir), provider));
    };
}

std::expected<BlockingWork, std::string> modpack_versions_command(const Args& args,
                                                                  Services& services) {
    auto read = args.read(key<std::string>("source"), key<std::string>("projectId"));
    if (!read) return std::unexpected(read.error());
    auto& [source, project_id] = *read;
    return [core = services.state.core, provider = modplatform::provider_of_source(source),
            project_id = std::move(project_id)]() -> CommandResult {
        auto versions = vexora::modpack_versions(core, platform::load_endpoints(core.data_dir),
                                                 provider, project_id);
        if (!versions) return fail(versions.error());
        return modplatform::serialize_version_summaries(std::move(*versions));
    };
}

std::expected<BlockingWork, std::string> modpack_status_command(const Args& args,
                                                                Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    return [core = services.state.core, id = std::move(std::get<0>(*read))]() -> CommandResult {
        return answer(vexora::modpack_status(core, id));
    };
}

}  // namespace app
