#include "app/commands/share_links.hpp"

#include <string>
#include <utility>

#include "platform/endpoints.hpp"
#include "vexora-core/export_pack/export_file.hpp"
#include "vexora-core/git_hosts/share_descriptor.hpp"
#include "vexora-core/git_hosts/share_link.hpp"
#include "vexora-core/instance/store.hpp"

namespace app {

std::expected<BlockingWork, std::string> share_link_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    return [data_dir = services.state.core.data_dir,
            id = std::move(std::get<0>(*read))]() -> CommandResult {
        auto instance = vexora::load_instance(data_dir, id);
        if (!instance) return fail(instance.error());
        auto share = vexora::share_descriptor_of_instance(data_dir, id, *instance);
        if (!share) return fail(share.error());
        const auto page =
            vexora::install_page_address(platform::load_endpoints(data_dir).maker_site);
        return answer(vexora::share_install_link(*share, page));
    };
}

std::expected<BlockingWork, std::string> write_share_file_command(const Args& args,
                                                                  Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    return [data_dir = services.state.core.data_dir,
            id = std::move(std::get<0>(*read))]() -> CommandResult {
        auto instance = vexora::load_instance(data_dir, id);
        if (!instance) return fail(instance.error());
        auto share = vexora::share_descriptor_of_instance(data_dir, id, *instance);
        if (!share) return fail(share.error());
        // The Downloads placement names the file by the slug of the instance's name.
        return answer(vexora::write_export_file(data_dir, instance->name, "packwiz",
                                                vexora::serialize_PackwizShare(*share)));
    };
}

CommandResult resolve_packwiz_share_command(const Args& args, Services&) {
    auto read = args.read(key<std::string>("input"));
    if (!read) return std::unexpected(read.error());
    return answer(vexora::resolve_packwiz_share(std::get<0>(*read)));
}

}  // namespace app
