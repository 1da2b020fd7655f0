#include "app/commands/pack_files.hpp"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "vexora-core/import/importable.hpp"
#include "vexora-core/modpack/pack_detect.hpp"
#include "vexora-core/modpack/pack_files.hpp"
#include "vexora-core/modpack/packwiz_instance.hpp"

namespace app {

std::expected<BlockingWork, std::string> write_temp_pack_command(const Args& args,
                                                                 Services& services) {
    auto read = args.read(key<std::string>("filename"), key<std::vector<std::uint8_t>>("bytes"));
    if (!read) return std::unexpected(read.error());
    auto& [filename, bytes] = *read;
    return [data_dir = services.state.core.data_dir, filename = std::move(filename),
            bytes = std::move(bytes)]() {
        return answer(vexora::write_temp_pack(data_dir, filename, bytes));
    };
}

std::expected<BlockingWork, std::string> detect_pack_file_command(const Args& args, Services&) {
    auto read = args.read(key<std::string>("path"));
    if (!read) return std::unexpected(read.error());
    return [path = std::move(std::get<0>(*read))]() {
        return answer(vexora::detect_pack_kind(std::filesystem::path(path)));
    };
}

std::expected<BlockingWork, std::string> extract_packwiz_pack_command(const Args& args,
                                                                      Services& services) {
    auto read = args.read(key<std::string>("path"));
    if (!read) return std::unexpected(read.error());
    return [data_dir = services.state.core.data_dir, path = std::move(std::get<0>(*read))]() {
        return answer(vexora::extract_packwiz_pack(data_dir, std::filesystem::path(path)));
    };
}

std::expected<BlockingWork, std::string> create_packwiz_instance_command(const Args& args,
                                                                         Services& services) {
    using Strings = std::vector<std::string>;
    auto read = args.read(key<std::string>("name"), key<std::string>("url"),
                          optional_key<Strings>("optional"), optional_key<bool>("unsup"),
                          optional_key<Strings>("flavors"), optional_key<std::string>("publicKey"),
                          optional_key<vexora::PackInstallMeta>("meta"));
    if (!read) return std::unexpected(read.error());
    auto& [name, url, optional, unsup, flavors, public_key, meta] = *read;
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

std::expected<BlockingWork, std::string> scan_importable_command(const Args&, Services&) {
    return []() { return ok(vexora::find_importable_instances()); };
}

std::expected<BlockingWork, std::string> import_external_command(const Args& args,
                                                                 Services& services) {
    auto read = args.read(key<std::vector<std::string>>("keys"));
    if (!read) return std::unexpected(read.error());
    vexora::CoreContext core = services.state.core;
    return [core, keys = std::move(std::get<0>(*read))]() {
        return answer(vexora::import_external_instances(core, keys));
    };
}

}  // namespace app
