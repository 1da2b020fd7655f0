#include "app/frame/feature_wiring.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/endpoints.hpp"
#include "vexora-core/accounts/session.hpp"
#include "vexora-core/global_files/global_files.hpp"
#include "vexora-core/loaders/loader_install.hpp"
#include "vexora-core/modpack/instance_install.hpp"
#include "vexora-core/modpack/packwiz_sync.hpp"
#include "vexora-core/schematic_web/detail_lookup.hpp"
#include "vexora-core/schematic_web/provider_download.hpp"
#include "vexora-core/schematic_web/provider_filters.hpp"
#include "vexora-core/schematic_web/provider_home.hpp"
#include "vexora-core/schematic_web/provider_search.hpp"
#include "vexora-core/share_publish/published_baseline.hpp"

namespace app {
namespace {

// The launch's modpack step: a packwiz pack through the packwiz installer (never forced),
// answering the NeoForge version of its new state; a Modrinth or CurseForge pack through the
// catalog install, answering none.
vexora::CoreResult<std::optional<std::string>> install_pack(
    const vexora::PackInstall& request, const runtime::StopToken& cancelled,
    const runtime::ProgressSink<modplatform::PackProgress>& progress) {
    if (std::holds_alternative<vexora::PackSource::Packwiz>(request.pack.value)) {
        auto installed = vexora::run_packwiz_install(request.context, request.endpoints, false,
                                                     cancelled, progress);
        if (!installed) return std::unexpected(installed.error());
        return installed->neoforge_version;
    }
    if (request.context.core == nullptr)
        return std::unexpected(vexora::CoreError::modpack("no data folder for the modpack"));
    const vexora::CoreContext& core = *request.context.core;
    const platform::Endpoints& endpoints = request.endpoints;
    modplatform::CurseforgeClient curseforge = vexora::curseforge_client(core, endpoints);
    if (request.curseforge_api_key) curseforge.api_key = *request.curseforge_api_key;
    const vexora::ModpackInstallRequest install{
        core.data_dir, request.context.instance_id, request.pack, request.optional_mods,
        static_cast<std::size_t>(std::max<std::uint64_t>(request.download_concurrency, 1))};
    auto installed =
        vexora::install_instance_modpack(install, vexora::modrinth_client(core.data_dir, endpoints),
                                         curseforge, cancelled, progress);
    if (!installed) return std::unexpected(installed.error());
    return std::optional<std::string>{};
}

}  // namespace

std::shared_ptr<const vexora::FeatureHooks> feature_hooks() {
    vexora::FeatureHooks hooks;
    hooks.switch_global_files = vexora::switch_global_files;
    hooks.rebuild_published_baseline = vexora::rebuild_published_baseline;
    return std::make_shared<const vexora::FeatureHooks>(std::move(hooks));
}

std::shared_ptr<const vexora::LaunchHooks> launch_hooks() {
    vexora::LaunchHooks hooks;
    vexora::fill_loader_hooks(hooks);
    hooks.install_pack = install_pack;
    hooks.sync_instance_from_pack = [](const vexora::CoreContext& core,
                                       const std::string& id) -> vexora::CoreResult<void> {
        vexora::sync_instance_from_pack(core, id);
        return {};
    };
    // What the sync linked is not shown by the launch; only a failure ends it.
    hooks.sync_instance_global_files =
        [](const std::filesystem::path& data_dir,
           const vexora::Instance& instance) -> vexora::CoreResult<void> {
        auto linked = vexora::sync_global_files_locked(data_dir, instance);
        if (!linked) return std::unexpected(linked.error());
        return {};
    };
    hooks.load_msa_session = [](const vexora::CoreContext& core,
                                const platform::Endpoints& endpoints, const uuid::Uuid& account) {
        return vexora::load_msa_session(core, endpoints, account);
    };
    return std::make_shared<const vexora::LaunchHooks>(std::move(hooks));
}

std::shared_ptr<const vexora::SchematicSources> schematic_sources() {
    vexora::SchematicSources sources;
    sources.schematics_home_provider = vexora::schematics_home_provider;
    sources.search_provider_schematics = vexora::search_provider_schematics;
    sources.provider_filters = vexora::provider_filters;
    sources.fetch_schematic_detail = vexora::fetch_schematic_detail;
    sources.download_provider_schematic = vexora::download_provider_schematic;
    return std::make_shared<const vexora::SchematicSources>(std::move(sources));
}

}  // namespace app
