#include "app/commands/packwiz_packs.hpp"

#include <string>
#include <vector>

#include "platform/endpoints.hpp"
#include "vexora-core/git_hosts/github_branches.hpp"
#include "vexora-core/modpack/packwiz_branch.hpp"
#include "vexora-core/modpack/packwiz_inspect.hpp"

namespace app {

std::expected<BlockingWork, std::string> inspect_packwiz_command(const Args& args,
                                                                 Services& services) {
    auto read = args.read(key<std::string>("url"));
    if (!read) return std::unexpected(read.error());
    vexora::CoreContext core = services.state.core;
    return [core, url = std::move(std::get<0>(*read))]() {
        return answer(vexora::inspect_packwiz(core, url));
    };
}

std::expected<BlockingWork, std::string> inspect_packwiz_flavors_command(const Args& args,
                                                                         Services& services) {
    auto read = args.read(key<std::string>("url"));
    if (!read) return std::unexpected(read.error());
    vexora::CoreContext core = services.state.core;
    return [core, url = std::move(std::get<0>(*read))]() {
        return answer(vexora::inspect_packwiz_flavors(core, url));
    };
}

std::expected<BlockingWork, std::string> set_packwiz_flavors_command(const Args& args,
                                                                     Services& services) {
    auto read = args.read(key<std::string>("id"), key<std::vector<std::string>>("flavors"));
    if (!read) return std::unexpected(read.error());
    vexora::CoreContext core = services.state.core;
    auto& [id, flavors] = *read;
    return [core, id = std::move(id), flavors = std::move(flavors)]() {
        return answer(vexora::set_packwiz_flavors(core, id, flavors));
    };
}

std::expected<BlockingWork, std::string> switch_packwiz_branch_command(const Args& args,
                                                                       Services& services) {
    auto read = args.read(key<std::string>("id"), key<std::string>("url"));
    if (!read) return std::unexpected(read.error());
    vexora::CoreContext core = services.state.core;
    auto& [id, url] = *read;
    return [core, id = std::move(id), url = std::move(url)]() {
        return answer(vexora::switch_packwiz_branch(core, id, url));
    };
}

std::expected<BlockingWork, std::string> list_packwiz_branches_command(const Args& args,
                                                                       Services& services) {
    auto read = args.read(key<std::string>("repo"));
    if (!read) return std::unexpected(read.error());
    vexora::CoreContext core = services.state.core;
    return [core, repo = std::move(std::get<0>(*read))]() {
        return answer(
            vexora::list_github_pack_branches(platform::load_endpoints(core.data_dir), repo));
    };
}

}  // namespace app
