/*
 * Answers three questions about a shared instance by passing a core function to one helper,
 * instance_work, which wraps it in deferred work. The closure owns copies of the core context and
 * the instance id, and loads the endpoints when it runs.
 */
#include "app/commands/share_compare.hpp"

#include "platform/endpoints.hpp"
#include "vexora-core/share_publish/share_compare.hpp"

namespace app {
namespace {

// Each comparison takes the instance id alone and runs wholly on the blocking pool.
template <class Work>
auto instance_work(const InstanceArgs& args, Services& services, Work work) {
    using Value =
        typename std::invoke_result_t<Work, const vexora::CoreContext&, const platform::Endpoints&,
                                      std::string_view>::value_type;
    // Value comes from the result type of `work`: for share_pending_changes it is bool, so this
    // builds a Deferred<bool>. A new `work` must accept the same three arguments and return a type
    // that has a value_type.
    return Deferred<Value>([core = services.state.core, id = args.instance_id, work]() {
        return answer(work(core, platform::load_endpoints(core.data_dir), id));
    });
}

}  // namespace

Deferred<std::vector<vexora::ShareDiffEntry>> share_diff_handler(const InstanceArgs& args,
                                                                 Services& services) {
    return instance_work(args, services, vexora::share_diff);
}

Deferred<bool> share_pending_changes_handler(const InstanceArgs& args, Services& services) {
    return instance_work(args, services, vexora::share_pending_changes);
}

Deferred<vexora::ShareRepoInfo> share_repo_info_handler(const InstanceArgs& args,
                                                        Services& services) {
    return instance_work(args, services, vexora::share_repo_info);
}

}  // namespace app
