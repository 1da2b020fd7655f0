/*
 * Combines an instance's install state with its pack.toml, when it has a pack address, into one
 * status. modpack_status gathers the inputs and can fail; status_from_state only merges them, and
 * a null pack tells it there is no address.
 */
#include "vexora-core/modpack/modpack_status.hpp"

#include <algorithm>

#include "modplatform/client/http_client.hpp"
#include "packwiz/resources/fetch.hpp"
#include "vexora-core/core/packwiz_error.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/instance/instance_manifest.hpp"

namespace vexora {

ModpackStatus status_from_state(const packwiz::Manifest& state, const packwiz::Pack* pack,
                                const std::optional<std::string>& context_game_version) {
    ModpackStatus status;
    if (!state.pack_version.empty()) status.installed_version = state.pack_version;
    status.complete = state.complete;
    status.failed = state.failed;
    status.failures = state.failures;
    // The versions are compared for difference, not order: installed 1.3 against a pack at 1.2 is
    // due just like 1.2 against 1.3. Having no installed version is due as well.
    if (pack != nullptr) {
        // Same version: only an unfinished install is still due.
        status.update_available = !status.installed_version ||
                                  *status.installed_version != pack->version || !state.complete;
        status.latest_version = pack->version;
        status.name = pack->name;
        status.neoforge_version = pack->versions.neoforge;
        status.minecraft_version = pack->versions.minecraft;
    } else {
        // With no pack to compare, only an install that recorded files and did not complete is
        // due; an empty state is not.
        status.update_available = !state.complete && !state.files.empty();
        status.latest_version = state.pack_version;
        status.neoforge_version = state.neoforge_version;
        status.minecraft_version =
            state.minecraft_version ? state.minecraft_version : context_game_version;
    }
    return status;
}

CoreResult<ModpackStatus> modpack_status(const CoreContext& core, std::string_view instance_id) {
    const InstanceContext context = instance_context(core, instance_id);
    auto state = load_instance_manifest(context);
    // Read before the fetch, so an unreadable state fails without a network request.
    if (!state) return std::unexpected(std::move(state.error()));
    if (is_blank(context.pack_url)) {
        return status_from_state(*state, nullptr, context.minecraft_version);
    }
    modplatform::PackwizClient client = modplatform::build_http_client();
    // A stored 0 is raised to 1, so the client is not set to zero parallel downloads.
    client.concurrency =
        static_cast<std::size_t>(std::max<std::uint64_t>(context.download_concurrency, 1));
    // The address as stored, not trimmed.
    auto fetched = packwiz::fetch_pack_toml(client, context.pack_url);
    if (!fetched) return std::unexpected(core_error_from_packwiz(fetched.error()));
    // The pack is borrowed for this call only; the status holds its own copies.
    return status_from_state(*state, &fetched->pack, context.minecraft_version);
}

}  // namespace vexora
