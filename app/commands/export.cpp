#include "app/commands/export.hpp"

#include <string>
#include <utility>
#include <vector>

#include "platform/endpoints.hpp"
#include "vexora-core/content/export_selection.hpp"
#include "vexora-core/export_pack/export_file.hpp"
#include "vexora-core/export_pack/export_pipeline.hpp"
#include "vexora-core/export_setup/export_config.hpp"
#include "vexora-core/export_setup/export_wire.hpp"
#include "vexora-core/export_setup/unsup_keys.hpp"
#include "vexora-core/instance/context.hpp"

namespace app {

Deferred<vexora::ExportTree> export_tree_handler(const InstanceArgs& args, Services& services) {
    vexora::CoreContext core = services.state.core;
    return [core, id = args.instance_id]() {
        // The context points at this copy of the core context, which outlives it here.
        vexora::InstanceContext context = vexora::instance_context(core, id);
        return answer(vexora::export_tree_for_instance(context));
    };
}

DeferredStoppable<std::string> export_modpack_handler(const ExportFormatArgs& args,
                                                      Services& services) {
    vexora::CoreContext core = services.state.core;
    return [core, args](const runtime::StopToken& stop) {
        return answer(vexora::export_modpack(core, platform::load_endpoints(core.data_dir),
                                             args.instance_id, args.format, stop));
    };
}

DeferredStoppable<std::string> export_modpack_selected_handler(const ExportSelectedArgs& args,
                                                               Services& services) {
    vexora::CoreContext core = services.state.core;
    return [core, args](const runtime::StopToken& stop) mutable {
        return answer(vexora::export_with_selection(
            core, platform::load_endpoints(core.data_dir), args.instance_id, args.format,
            std::move(args.selection), std::move(args.meta), args.unsup.value_or(false),
            args.sign.value_or(false), args.sign_format.value_or(std::string()), stop));
    };
}

Deferred<std::vector<vexora::ExportConfig>> list_export_configs_handler(const InstanceArgs& args,
                                                                        Services& services) {
    return [data_dir = services.state.core.data_dir,
            id = args.instance_id]() -> Answer<std::vector<vexora::ExportConfig>> {
        return vexora::load_export_configs(data_dir, id);
    };
}

Deferred<vexora::ExportConfig> save_export_config_handler(const SaveExportConfigArgs& args,
                                                          Services& services) {
    return [data_dir = services.state.core.data_dir, args]() {
        return answer(vexora::upsert_export_config(data_dir, args.instance_id, args.config));
    };
}

Deferred<void> delete_export_config_handler(const ExportConfigIdArgs& args, Services& services) {
    return [data_dir = services.state.core.data_dir, args]() {
        return answer(vexora::remove_export_config(data_dir, args.instance_id, args.config_id));
    };
}

DeferredStoppable<std::string> run_export_config_handler(const ExportConfigIdArgs& args,
                                                         Services& services) {
    vexora::CoreContext core = services.state.core;
    return [core, args](const runtime::StopToken& stop) {
        return answer(vexora::run_export_config(core, platform::load_endpoints(core.data_dir),
                                                args.instance_id, args.config_id, stop));
    };
}

Deferred<std::string> unsup_public_key_handler(const ExportFormatArgs& args, Services& services) {
    return [data_dir = services.state.core.data_dir, args]() {
        return answer(vexora::instance_unsup_public_key(data_dir, args.instance_id, args.format));
    };
}

Deferred<std::string> regenerate_unsup_key_handler(const ExportFormatArgs& args,
                                                   Services& services) {
    return [data_dir = services.state.core.data_dir, args]() {
        return answer(vexora::regenerate_unsup_key(data_dir, args.instance_id, args.format));
    };
}

Deferred<std::string> write_export_file_handler(const WriteExportFileArgs& args,
                                                Services& services) {
    return [data_dir = services.state.core.data_dir, args]() {
        return answer(vexora::write_export_file(data_dir, args.name, args.ext, args.contents));
    };
}

}  // namespace app
