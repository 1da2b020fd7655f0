#include "app/commands/release_notes.hpp"

#include "platform/endpoints.hpp"
#include "vexora-core/release_notes/release_notes.hpp"

namespace app {

std::expected<BlockingWork, std::string> release_changelog_command(const Args& args,
                                                                   Services& services) {
    auto read = args.read(optional_key<std::string>("version"));
    if (!read) return std::unexpected(read.error());
    auto data_dir = services.state.core.data_dir;
    return [data_dir, version = std::move(std::get<0>(*read))]() {
        return answer(vexora::fetch_release_changelog(platform::load_endpoints(data_dir), version));
    };
}

}  // namespace app
