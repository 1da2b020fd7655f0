#include "app/commands/packwiz_packs.hpp"

#include <string>
#include <vector>

#include "platform/endpoints.hpp"
#include "vexora-core/git_hosts/github_branches.hpp"
#include "vexora-core/modpack/packwiz_branch.hpp"
#include "vexora-core/modpack/packwiz_inspect.hpp"

namespace app {

Deferred<std::vector<vexora::OptionalMod>> inspect_packwiz_handler(const InspectPackwizArgs& args,
                                                                   Services& services) {
    vexora::CoreContext core = services.state.core;
    return [core, url = args.url]() { return answer(vexora::inspect_packwiz(core, url)); };
}

Deferred<std::vector<packwiz::FlavorGroup>> inspect_packwiz_flavors_handler(
    const InspectPackwizFlavorsArgs& args, Services& services) {
    vexora::CoreContext core = services.state.core;
    return [core, url = args.url]() { return answer(vexora::inspect_packwiz_flavors(core, url)); };
}

Deferred<vexora::Instance> set_packwiz_flavors_handler(const SetPackwizFlavorsArgs& args,
                                                       Services& services) {
    vexora::CoreContext core = services.state.core;
    const auto& [id, flavors] = args;
    return [core, id = std::move(id), flavors = std::move(flavors)]() {
        return answer(vexora::set_packwiz_flavors(core, id, flavors));
    };
}

Deferred<vexora::Instance> switch_packwiz_branch_handler(const SwitchPackwizBranchArgs& args,
                                                         Services& services) {
    vexora::CoreContext core = services.state.core;
    const auto& [id, url] = args;
    return [core, id = std::move(id), url = std::move(url)]() {
        return answer(vexora::switch_packwiz_branch(core, id, url));
    };
}

Deferred<std::vector<vexora::PackBranch>> list_packwiz_branches_handler(
    const ListPackwizBranchesArgs& args, Services& services) {
    vexora::CoreContext core = services.state.core;
    return [core, repo = args.repo]() {
        return answer(
            vexora::list_github_pack_branches(platform::load_endpoints(core.data_dir), repo));
    };
}

}  // namespace app
