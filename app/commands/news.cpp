#include "app/commands/news.hpp"

#include "platform/endpoints.hpp"
#include "vexora-core/pack_news/pack_news.hpp"

namespace app {

Deferred<vexora::NewsItem> get_news_handler(const InstanceArgs& args, Services& services) {
    vexora::CoreContext core = services.state.core;
    return [core, id = args.instance_id]() { return (vexora::fetch_news_feed(core, id)); };
}

Deferred<vexora::PlayerCount> get_playercount_handler(const InstanceArgs& args,
                                                      Services& services) {
    vexora::CoreContext core = services.state.core;
    return [core, id = args.instance_id]() {
        return (vexora::fetch_player_count(core, platform::load_endpoints(core.data_dir), id));
    };
}

}  // namespace app
