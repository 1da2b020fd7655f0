#include "app/frame/feature_hooks.hpp"

#include "vexora-core/accounts/session.hpp"
#include "vexora-core/global_files/global_files.hpp"
#include "vexora-core/loaders/loader_install.hpp"

namespace app {

std::shared_ptr<const vexora::FeatureHooks> feature_hooks() {
    vexora::FeatureHooks hooks;
    hooks.switch_global_files = vexora::switch_global_files;
    return std::make_shared<const vexora::FeatureHooks>(std::move(hooks));
}

std::shared_ptr<const vexora::LaunchHooks> launch_hooks() {
    vexora::LaunchHooks hooks;
    vexora::fill_loader_hooks(hooks);
    hooks.load_msa_session = [](const vexora::CoreContext& core, const uuid::Uuid& account) {
        return vexora::load_msa_session(core, account);
    };
    return std::make_shared<const vexora::LaunchHooks>(std::move(hooks));
}

}  // namespace app
