/*
 * Turns a shared instance into something to pass on and reads such input back. The link and file
 * handlers start alike in deferred work: they load the instance, then build its share descriptor,
 * and stop at the first error. They part at the end, where one builds an install link and the
 * other writes the serialized descriptor as an export file. Resolving works on the input text
 * alone.
 */
#include "app/commands/share_links.hpp"

#include <string>
#include <utility>

#include "platform/endpoints.hpp"
#include "vexora-core/export_pack/export_file.hpp"
#include "vexora-core/git_hosts/share_descriptor.hpp"
#include "vexora-core/git_hosts/share_link.hpp"
#include "vexora-core/instance/store.hpp"

namespace app {

Deferred<std::string> share_link_handler(const InstanceArgs& args, Services& services) {
    return
        [data_dir = services.state.core.data_dir, id = args.instance_id]() -> Answer<std::string> {
            auto instance = vexora::load_instance(data_dir, id);
            if (!instance) return fail(instance.error());
            auto share = vexora::share_descriptor_of_instance(data_dir, id, *instance);
            if (!share) return fail(share.error());
            // Reached only with a valid descriptor; `maker_site` gives the install page that the
            // link is built on.
            const auto page =
                vexora::install_page_address(platform::load_endpoints(data_dir).maker_site);
            return answer(vexora::share_install_link(*share, page));
        };
}

Deferred<std::string> write_share_file_handler(const InstanceArgs& args, Services& services) {
    return
        [data_dir = services.state.core.data_dir, id = args.instance_id]() -> Answer<std::string> {
            // The record is needed twice: for the descriptor and, further down, for the file's
            // name.
            auto instance = vexora::load_instance(data_dir, id);
            if (!instance) return fail(instance.error());
            auto share = vexora::share_descriptor_of_instance(data_dir, id, *instance);
            if (!share) return fail(share.error());
            // The Downloads placement names the file by the slug of the instance's name.
            return answer(vexora::write_export_file(data_dir, instance->name, "packwiz",
                                                    vexora::serialize_PackwizShare(*share)));
        };
}

// Resolves the text before returning, with no deferred closure, which is why its command is a
// SyncCommand.
Answer<vexora::PackwizShare> resolve_packwiz_share_handler(const ResolvePackwizShareArgs& args,
                                                           Services&) {
    return answer(vexora::resolve_packwiz_share(args.input));
}

}  // namespace app
