#include "app/commands/release_notes.hpp"

#include "platform/endpoints.hpp"
#include "vexora-core/release_notes/release_notes.hpp"

namespace app {

Deferred<std::string> release_changelog_handler(const ReleaseChangelogArgs& args,
                                                Services& services) {
    auto data_dir = services.state.core.data_dir;
    return [data_dir, version = args.version]() {
        return answer(vexora::fetch_release_changelog(platform::load_endpoints(data_dir), version));
    };
}

}  // namespace app
