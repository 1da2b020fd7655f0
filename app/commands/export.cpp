#include "app/commands/export.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/endpoints.hpp"
#include "vexora-core/content/export_selection.hpp"
#include "vexora-core/core/arg_error.hpp"
#include "vexora-core/export_pack/export_file.hpp"
#include "vexora-core/export_pack/export_pipeline.hpp"
#include "vexora-core/export_setup/export_config.hpp"
#include "vexora-core/export_setup/export_wire.hpp"
#include "vexora-core/export_setup/unsup_keys.hpp"
#include "vexora-core/instance/context.hpp"

namespace app {
namespace {

// The argument `name` read whole by one of the export readers, which name their faults in the
// JSON reader's words; the failure texts are those of Args.
template <class Reader>
auto read_record(const Args& args, std::string_view name, Reader reader)
    -> std::expected<typename std::invoke_result_t<Reader, const json::Value&>::value_type,
                     std::string> {
    auto found = args.lookup(name);
    if (!found) return std::unexpected(std::move(found.error()));
    const json::Value* value = *found;
    if (value == nullptr) {
        return std::unexpected(
            vexora::invalid_args(name, args.command(), vexora::missing_key(args.command(), name)));
    }
    auto read = reader(*value);
    if (!read) return std::unexpected(vexora::invalid_args(name, args.command(), read.error()));
    return std::move(*read);
}

// Absent or null is none.
template <class Reader>
auto read_optional_record(const Args& args, std::string_view name, Reader reader) -> std::expected<
    std::optional<typename std::invoke_result_t<Reader, const json::Value&>::value_type>,
    std::string> {
    using Record = typename std::invoke_result_t<Reader, const json::Value&>::value_type;
    auto found = args.lookup(name);
    if (!found) return std::unexpected(std::move(found.error()));
    const json::Value* value = *found;
    if (value == nullptr || value->is_null()) return std::optional<Record>();
    auto read = reader(*value);
    if (!read) return std::unexpected(vexora::invalid_args(name, args.command(), read.error()));
    return std::optional<Record>(std::move(*read));
}

// The two text arguments most commands here take: the instance id, then one more.
std::expected<std::pair<std::string, std::string>, std::string> read_id_and(
    const Args& args, std::string_view second) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>(second));
    if (!read) return std::unexpected(read.error());
    return std::pair{std::move(std::get<0>(*read)), std::move(std::get<1>(*read))};
}

}  // namespace

std::expected<BlockingWork, std::string> export_tree_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    vexora::CoreContext core = services.state.core;
    return [core, id = std::move(std::get<0>(*read))]() {
        // The context points at this copy of the core context, which outlives it here.
        vexora::InstanceContext context = vexora::instance_context(core, id);
        return answer(vexora::export_tree_for_instance(context));
    };
}

std::expected<BlockingWork, std::string> export_modpack_command(const Args& args,
                                                                Services& services) {
    auto read = read_id_and(args, "format");
    if (!read) return std::unexpected(read.error());
    vexora::CoreContext core = services.state.core;
    return [core, id = std::move(read->first), format = std::move(read->second)]() {
        return answer(
            vexora::export_modpack(core, platform::load_endpoints(core.data_dir), id, format));
    };
}

std::expected<BlockingWork, std::string> export_modpack_selected_command(const Args& args,
                                                                         Services& services) {
    // Read one by one in the command's order, so a fault is named for the first bad argument.
    auto head = read_id_and(args, "format");
    if (!head) return std::unexpected(head.error());
    auto selection = read_record(args, "selection", [](const json::Value& v) {
        return vexora::deserialize_ExportSelection_from_value(v);
    });
    if (!selection) return std::unexpected(selection.error());
    auto meta = read_optional_record(args, "meta", [](const json::Value& v) {
        return vexora::deserialize_ExportMeta_from_value(v);
    });
    if (!meta) return std::unexpected(meta.error());
    auto signing = args.read(optional_key<bool>("unsup"), optional_key<bool>("sign"),
                             optional_key<std::string>("signFormat"));
    if (!signing) return std::unexpected(signing.error());
    auto& [unsup, sign, sign_format] = *signing;

    vexora::CoreContext core = services.state.core;
    return [core, id = std::move(head->first), format = std::move(head->second),
            selection = std::move(*selection), meta = std::move(*meta), unsup, sign,
            sign_format = std::move(sign_format)]() mutable {
        return answer(vexora::export_with_selection(
            core, platform::load_endpoints(core.data_dir), id, format, std::move(selection),
            std::move(meta), unsup.value_or(false), sign.value_or(false),
            sign_format.value_or(std::string())));
    };
}

std::expected<BlockingWork, std::string> list_export_configs_command(const Args& args,
                                                                     Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    return [data_dir = services.state.core.data_dir,
            id = std::move(std::get<0>(*read))]() -> CommandResult {
        return vexora::serialize_ExportConfigs_compact(vexora::load_export_configs(data_dir, id));
    };
}

std::expected<BlockingWork, std::string> save_export_config_command(const Args& args,
                                                                    Services& services) {
    auto id = args.read(key<std::string>("instanceId"));
    if (!id) return std::unexpected(id.error());
    auto config = read_record(args, "config", [](const json::Value& v) {
        return vexora::deserialize_ExportConfig_from_value(v);
    });
    if (!config) return std::unexpected(config.error());
    return [data_dir = services.state.core.data_dir, id = std::move(std::get<0>(*id)),
            config = std::move(*config)]() -> CommandResult {
        auto stored = vexora::upsert_export_config(data_dir, id, config);
        if (!stored) return fail(stored.error());
        std::string out;
        vexora::serialize_ExportConfig_compact(*stored, out);
        return out;
    };
}

std::expected<BlockingWork, std::string> delete_export_config_command(const Args& args,
                                                                      Services& services) {
    auto read = read_id_and(args, "configId");
    if (!read) return std::unexpected(read.error());
    return [data_dir = services.state.core.data_dir, id = std::move(read->first),
            config_id = std::move(read->second)]() {
        return answer(vexora::remove_export_config(data_dir, id, config_id));
    };
}

std::expected<BlockingWork, std::string> run_export_config_command(const Args& args,
                                                                   Services& services) {
    auto read = read_id_and(args, "configId");
    if (!read) return std::unexpected(read.error());
    vexora::CoreContext core = services.state.core;
    return [core, id = std::move(read->first), config_id = std::move(read->second)]() {
        return answer(vexora::run_export_config(core, platform::load_endpoints(core.data_dir), id,
                                                config_id));
    };
}

std::expected<BlockingWork, std::string> unsup_public_key_command(const Args& args,
                                                                  Services& services) {
    auto read = read_id_and(args, "format");
    if (!read) return std::unexpected(read.error());
    return [data_dir = services.state.core.data_dir, id = std::move(read->first),
            format = std::move(read->second)]() {
        return answer(vexora::instance_unsup_public_key(data_dir, id, format));
    };
}

std::expected<BlockingWork, std::string> regenerate_unsup_key_command(const Args& args,
                                                                      Services& services) {
    auto read = read_id_and(args, "format");
    if (!read) return std::unexpected(read.error());
    return [data_dir = services.state.core.data_dir, id = std::move(read->first),
            format = std::move(read->second)]() {
        return answer(vexora::regenerate_unsup_key(data_dir, id, format));
    };
}

std::expected<BlockingWork, std::string> write_export_file_command(const Args& args,
                                                                   Services& services) {
    auto read =
        args.read(key<std::string>("name"), key<std::string>("ext"), key<std::string>("contents"));
    if (!read) return std::unexpected(read.error());
    auto& [name, ext, contents] = *read;
    return [data_dir = services.state.core.data_dir, name = std::move(name), ext = std::move(ext),
            contents = std::move(contents)]() {
        return answer(vexora::write_export_file(data_dir, name, ext, contents));
    };
}

}  // namespace app
