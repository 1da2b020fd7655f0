#include "app/commands/pack_files.hpp"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/path_text.hpp"
#include "vexora-core/import/importable.hpp"
#include "vexora-core/modpack/pack_detect.hpp"
#include "vexora-core/modpack/pack_files.hpp"
#include "vexora-core/modpack/packwiz_instance.hpp"

namespace app {

Deferred<std::string> write_temp_pack_handler(const WriteTempPackArgs& args, Services& services) {
    const auto& [filename, bytes] = args;
    return [data_dir = services.state.core.data_dir, filename = std::move(filename),
            bytes = std::move(bytes)]() {
        return answer(vexora::write_temp_pack(data_dir, filename, bytes));
    };
}

Deferred<vexora::DetectedPackFile> detect_pack_file_handler(const DetectPackFileArgs& args,
                                                            Services&) {
    return [path = args.path]() {
        return answer(vexora::detect_pack_kind(platform::path_from_text(path)));
    };
}

Deferred<std::string> extract_packwiz_pack_handler(const ExtractPackwizPackArgs& args,
                                                   Services& services) {
    return [data_dir = services.state.core.data_dir, path = args.path]() {
        return answer(vexora::extract_packwiz_pack(data_dir, platform::path_from_text(path)));
    };
}

Deferred<vexora::Instance> create_packwiz_instance_handler(const CreatePackwizInstanceArgs& args,
                                                           Services& services) {
    using Strings = std::vector<std::string>;
    const auto& [name, url, optional, unsup, flavors, public_key, meta] = args;
    vexora::PackwizInstanceRequest request{
        .name = std::move(name),
        .url = std::move(url),
        .optional_mods = optional.value_or(Strings{}),
        .unsup = unsup.value_or(false),
        .flavors = flavors.value_or(Strings{}),
        .public_key = std::move(public_key),
        .meta = meta.value_or(vexora::PackInstallMeta{}),
    };
    vexora::CoreContext core = services.state.core;
    return [core, request = std::move(request)]() {
        return answer(vexora::create_packwiz_instance(core, request));
    };
}

Deferred<std::vector<vexora::ImportableInstance>> scan_importable_handler(const NoArgs&,
                                                                          Services&) {
    return []() -> Answer<std::vector<vexora::ImportableInstance>> {
        return vexora::find_importable_instances();
    };
}

Deferred<std::vector<vexora::Instance>> import_external_handler(const ImportExternalArgs& args,
                                                                Services& services) {
    vexora::CoreContext core = services.state.core;
    return [core, keys = args.keys]() {
        return answer(vexora::import_external_instances(core, keys));
    };
}

}  // namespace app
