#include "app/commands/news.hpp"

#include "platform/endpoints.hpp"
#include "vexora-core/pack_news/pack_news.hpp"

namespace app {

namespace {

// The record in compact JSON, or the fetch's failure text unchanged.
template <class T>
CommandResult answer_fetch(const std::expected<T, std::string>& result) {
    if (!result) return fail(result.error());
    return ok(*result);
}

}  // namespace

std::expected<BlockingWork, std::string> get_news_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    vexora::CoreContext core = services.state.core;
    return [core, id = std::move(std::get<0>(*read))]() {
        return answer_fetch(vexora::fetch_news_feed(core, id));
    };
}

std::expected<BlockingWork, std::string> get_playercount_command(const Args& args,
                                                                 Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    vexora::CoreContext core = services.state.core;
    return [core, id = std::move(std::get<0>(*read))]() {
        return answer_fetch(
            vexora::fetch_player_count(core, platform::load_endpoints(core.data_dir), id));
    };
}

}  // namespace app
