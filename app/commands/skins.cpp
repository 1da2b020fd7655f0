#include "app/commands/skins.hpp"

#include <cstdint>
#include <vector>

#include "vexora-core/skins/presets.hpp"
#include "vexora-core/skins/skin_library.hpp"

namespace app {

CommandResult list_skins_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("accountId"));
    if (!read) return fail(read.error());
    auto& [account_id] = *read;
    return ok(vexora::normalize_skin_names(services.state.core, account_id));
}

CommandResult delete_skin_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("accountId"), key<std::string>("skinId"));
    if (!read) return fail(read.error());
    auto& [account_id, skin_id] = *read;
    return answer(vexora::delete_skin(services.state.core, account_id, skin_id));
}

std::expected<BlockingWork, std::string> create_preset_command(const Args& args,
                                                               Services& services) {
    auto read = args.read(key<std::string>("accountId"), key<std::string>("name"),
                          key<std::string>("model"), optional_key<std::string>("capeId"),
                          optional_key<std::vector<std::uint8_t>>("data"),
                          optional_key<std::string>("url"));
    if (!read) return std::unexpected(read.error());
    return [core = services.state.core, values = std::move(*read)]() mutable {
        auto& [account_id, name, model, cape_id, data, url] = values;
        return answer(vexora::create_saved_skin(core, account_id, name, model, std::move(cape_id),
                                                {std::move(data), std::move(url)}));
    };
}

std::expected<BlockingWork, std::string> update_preset_command(const Args& args,
                                                               Services& services) {
    auto read = args.read(key<std::string>("accountId"), key<std::string>("skinId"),
                          key<std::string>("name"), key<std::string>("model"),
                          optional_key<std::string>("capeId"),
                          optional_key<std::vector<std::uint8_t>>("data"));
    if (!read) return std::unexpected(read.error());
    return [core = services.state.core, values = std::move(*read)]() mutable {
        auto& [account_id, skin_id, name, model, cape_id, data] = values;
        return answer(vexora::update_preset(
            core, account_id, skin_id,
            {std::move(name), std::move(model), std::move(cape_id), std::move(data)}));
    };
}

std::expected<BlockingWork, std::string> duplicate_skin_command(const Args& args,
                                                                Services& services) {
    auto read = args.read(key<std::string>("accountId"), key<std::string>("skinId"),
                          key<std::string>("name"));
    if (!read) return std::unexpected(read.error());
    return [core = services.state.core, values = std::move(*read)]() {
        auto& [account_id, skin_id, name] = values;
        return answer(vexora::duplicate_skin(core, account_id, skin_id, name));
    };
}

std::expected<BlockingWork, std::string> export_skin_command(const Args& args, Services&) {
    auto read = args.read(key<std::string>("source"), key<std::string>("name"));
    if (!read) return std::unexpected(read.error());
    return [values = std::move(*read)]() -> CommandResult {
        auto& [source, name] = values;
        auto written = vexora::export_skin(source, name);
        if (!written) return fail(written.error());
        return ok(*written);
    };
}

}  // namespace app
