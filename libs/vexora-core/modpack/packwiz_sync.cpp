/*
 * Runs the packwiz installer for one instance, then brings the stored instance record into line
 * with the loader and game version that pack.toml names. The context is turned into a client and a
 * request, the installer reports through a relay that restates its progress for the instance, and
 * only a successful run leads on to the re-alignment. That last step fetches pack.toml itself,
 * because the installer hands back a manifest and not the pack, and it gives up silently when
 * anything fails.
 */
#include "vexora-core/modpack/packwiz_sync.hpp"

#include <algorithm>
#include <optional>
#include <utility>
#include <variant>

#include "packwiz/installer/installer.hpp"
#include "packwiz/resources/fetch.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/packwiz_error.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/instance/store.hpp"

namespace vexora {

std::pair<LoaderKind, LoaderVersion> loader_from_pack_versions(const packwiz::Pack& pack) {
    const packwiz::Versions& v = pack.versions;
    // The array order is the precedence: a pack that names both neoforge and forge gets NeoForge,
    // since the loop returns at the first member holding a value.
    const std::pair<const std::optional<std::string>*, LoaderKind> order[] = {
        {&v.neoforge, LoaderKind::NeoForge},
        {&v.forge, LoaderKind::Forge},
        {&v.fabric, LoaderKind::Fabric},
        {&v.quilt, LoaderKind::Quilt},
    };
    for (const auto& [member, kind] : order) {
        if (!member->has_value()) continue;
        // A blank text still decides the kind; only the version falls back to stable.
        if (is_blank(**member)) return {kind, LoaderVersion::stable()};
        return {kind, LoaderVersion::exact(**member)};
    }
    return {LoaderKind::Vanilla, LoaderVersion::stable()};
}

runtime::ProgressSink<modplatform::PackProgress> relay_sync_progress(
    std::string instance_id, runtime::ProgressSink<InstanceProgress> sink) {
    // The lambda owns the id and the sink, so it can outlive this call. The returned sink is
    // callable even when the inner one is empty, which is why emptiness is tested on each report.
    return [instance_id = std::move(instance_id),
            sink = std::move(sink)](const modplatform::PackProgress& p) {
        if (!sink) return;
        InstanceProgress out;
        out.instance_id = instance_id;
        out.stage = p.phase == 0 ? ProgressStage::CheckingUpdates : ProgressStage::SyncingModpack;
        out.message = p.message;
        // Without a total the front end shows an indeterminate bar, which needs current 0.
        out.current = p.total == 0 ? 0 : p.current;
        out.total = p.total;
        sink(out);
    };
}

PackwizRun packwiz_run_for(const InstanceContext& context, const platform::Endpoints& endpoints) {
    PackwizRun run{modplatform::build_http_client(), {}};
    run.client.concurrency =
        static_cast<std::size_t>(std::max<std::uint64_t>(context.download_concurrency, 1));

    packwiz::InstallRequest& request = run.request;
    request.pack_url = context.pack_url;
    const std::filesystem::path data_dir =
        context.core != nullptr ? context.core->data_dir : std::filesystem::path{};
    // Without a data folder, or for an id that names no folder, the paths stay empty and
    // run_packwiz_install refuses: a relative game folder would land in the working directory.
    if (context.core != nullptr) {
        if (auto dir = game_dir(data_dir, context.instance_id)) request.game_dir = std::move(*dir);
        if (auto state = packwiz_state_path(data_dir, context.instance_id))
            request.state_path = std::move(*state);
    }
    request.public_key = context.unsup_public_key;
    request.flavors = context.unsup_flavors;
    request.optional_mods = context.optional_mods;
    request.unsup = context.unsup;
    request.all_flavors = context.all_flavors;
    request.side = packwiz::InstallSide::Client;
    request.curseforge_cdn = endpoints.curseforge_cdn;
    return run;
}

CoreResult<packwiz::Manifest> run_packwiz_install(
    const InstanceContext& context, const platform::Endpoints& endpoints, bool force,
    const runtime::StopToken& cancel,
    const runtime::ProgressSink<modplatform::PackProgress>& progress) {
    const PackwizRun run = packwiz_run_for(context, endpoints);
    if (run.request.game_dir.empty() || run.request.state_path.empty())
        return std::unexpected(
            CoreError::modpack("no game folder for instance '" + context.instance_id + "'"));
    // An empty sink is replaced by one that does nothing, so the installer gets something it can
    // call.
    auto installed = packwiz::install_packwiz_pack(
        run.client, run.request, force, cancel,
        progress ? progress : [](const modplatform::PackProgress&) {});
    if (!installed) return std::unexpected(core_error_from_packwiz(installed.error()));
    return std::move(*installed);
}

bool realign_instance(Instance& instance, const packwiz::Pack& pack) {
    auto [kind, version] = loader_from_pack_versions(pack);
    bool changed = false;
    // A new kind takes its version along even on an unlocked record, because a version of the old
    // loader means nothing to the new one. An unlocked record of the same kind keeps its own
    // version: Fabric 0.15 against a pack with Fabric 0.16 stays at 0.15 and the result is false.
    if (kind != instance.loader) {
        instance.loader = kind;
        // Copied and not moved, because the locked branch below still compares against version.
        instance.loader_version = version;
        changed = true;
    }
    if (instance.modpack_locked) {
        const auto& minecraft = pack.versions.minecraft;
        if (minecraft && *minecraft != instance.minecraft_version) {
            instance.minecraft_version = *minecraft;
            changed = true;
        }
        if (instance.loader_version != version) {
            instance.loader_version = std::move(version);
            changed = true;
        }
    }
    return changed;
}

void sync_instance_from_pack(const CoreContext& core, std::string_view instance_id) {
    auto instance = load_instance(core.data_dir, instance_id);
    if (!instance) return;
    const auto* packwiz = std::get_if<PackSource::Packwiz>(&instance->pack.value);
    if (packwiz == nullptr) return;
    // The local variable packwiz does not hide the namespace here: a name before :: is looked up
    // among namespaces and types only.
    auto fetched = packwiz::fetch_pack_toml(modplatform::build_http_client(), packwiz->url);
    if (!fetched) return;
    // Decided on the record read before the fetch; applied to the stored one under its lock,
    // so that a change made meanwhile is kept (and a record that left packwiz is left alone).
    if (!realign_instance(*instance, fetched->pack)) return;
    // A copy of the URL to compare with under the lock. The pointer is still good at this point,
    // since realign_instance leaves instance->pack alone.
    const std::string url = packwiz->url;
    (void)modify_instance(core.data_dir, instance_id, [&](Instance& stored) {
        const auto* now = std::get_if<PackSource::Packwiz>(&stored.pack.value);
        // The URL test also skips a record that was switched to another packwiz pack during the
        // fetch. The changes are worked out anew from the stored fields, not copied from the
        // earlier record.
        if (now != nullptr && now->url == url) realign_instance(stored, fetched->pack);
    });
}

CoreResult<void> sync_packwiz_modpack(const CoreContext& core, const platform::Endpoints& endpoints,
                                      std::string_view instance_id, bool force,
                                      const runtime::StopToken& cancel,
                                      const runtime::ProgressSink<InstanceProgress>& progress) {
    const InstanceContext context = instance_context(core, instance_id);
    auto installed = run_packwiz_install(context, endpoints, force, cancel,
                                         relay_sync_progress(std::string(instance_id), progress));
    // Returning here keeps the record's loader and game version as they were when the files could
    // not be installed.
    if (!installed) return std::unexpected(installed.error());
    sync_instance_from_pack(core, instance_id);
    return {};
}

}  // namespace vexora
