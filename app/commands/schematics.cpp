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
template <class T>
CommandResult answer_record(const vexora::CoreResult<T>& result) {
    if (!result) return fail(result.error());
    return vexora::schematic_json(*result);
}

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

std::expected<BlockingWork, std::string> schematics_home_command(const Args& args,
                                                                 Services& services) {
    auto read = args.read(key<std::string>("provider"));
    if (!read) return std::unexpected(read.error());
    return [web = web_context(services), provider = std::move(std::get<0>(*read))]() {
        return answer_record(web.sources->schematics_home_provider(web.endpoints(), provider));
    };
}

std::expected<BlockingWork, std::string> schematics_search_command(const Args& args,
                                                                   Services& services) {
    auto read =
        args.read(key<std::string>("provider"), key<vexora::SchematicSearchParams>("params"));
    if (!read) return std::unexpected(read.error());
    auto& [provider, params] = *read;
    return [web = web_context(services), provider = std::move(provider),
            params = std::move(params)]() {
        return answer_record(
            web.sources->search_provider_schematics(web.endpoints(), provider, params));
    };
}

std::expected<BlockingWork, std::string> schematics_filters_command(const Args& args,
                                                                    Services& services) {
    auto read = args.read(key<std::string>("provider"));
    if (!read) return std::unexpected(read.error());
    return [web = web_context(services), provider = std::move(std::get<0>(*read))]() {
        return answer_record(web.sources->provider_filters(web.endpoints(), provider));
    };
}

std::expected<BlockingWork, std::string> schematic_detail_command(const Args& args,
                                                                  Services& services) {
    auto read = args.read(key<std::string>("provider"), key<std::string>("name"));
    if (!read) return std::unexpected(read.error());
    auto& [provider, name] = *read;
    return [web = web_context(services), provider = std::move(provider), name = std::move(name)]() {
        return answer_record(web.sources->fetch_schematic_detail(web.endpoints(), provider, name));
    };
}

std::expected<BlockingWork, std::string> schematic_stats_command(const Args& args,
                                                                 Services& services) {
    auto read = args.read(key<std::vector<std::string>>("names"));
    if (!read) return std::unexpected(read.error());
    return [data_dir = services.state.core.data_dir, names = std::move(std::get<0>(*read))]() {
        return answer_record(
            vexora::fetch_schematic_stats(platform::load_endpoints(data_dir), names));
    };
}

}  // namespace app
