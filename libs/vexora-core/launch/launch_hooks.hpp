#pragma once
// What a launch starts but does not own: modpack updates, global-file links, the mod-loader
// installers and the Microsoft session. The application fills the table at set-up; an empty
// slot means this program has no such feature, and the launch goes without it (or, where it
// cannot, fails saying so).

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "modplatform/client/pack_progress.hpp"
#include "mossbell/moj/installer.hpp"
#include "platform/endpoints.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"
#include "uuid/uuid.hpp"
#include "vexora-core/accounts/msa_account.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/loader.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/instance/instance.hpp"
#include "vexora-core/launch/install_progress.hpp"

namespace vexora {

// The modpack update of a launch. A packwiz pack goes through the packwiz installer (never
// forced) and answers the NeoForge version of the new install state; a Modrinth or CurseForge
// pack through its updater, answering none.
struct PackInstall {
    InstanceContext context;  // download concurrency set by the launch
    PackSource pack;
    std::set<std::string> optional_mods;
    std::uint64_t download_concurrency = 16;
    std::optional<std::string> curseforge_api_key;  // the setting when not blank, else the build's
    platform::Endpoints endpoints;                  // the launch's
};
using modplatform::PackProgress;

// Which loader version a loader installer resolves.
struct LoaderChoice {
    enum class Kind { Stable, Unstable, Exact };
    Kind kind = Kind::Stable;
    std::string version;  // only for Exact
    friend bool operator==(const LoaderChoice&, const LoaderChoice&) = default;
};

struct LoaderRequest {
    LoaderKind loader = LoaderKind::Vanilla;
    std::string game_version;
    LoaderChoice choice;
    friend bool operator==(const LoaderRequest&, const LoaderRequest&) = default;
};

// Installs the loader on top of its game version with an installer whose version is empty and
// answers the command that starts the game; its own events become progress through `handler`,
// the base ones through report_base_event.
using LoaderInstall = std::function<CoreResult<mossbell::GameCommand>(
    mossbell::MojangInstaller& installer, const LoaderRequest& request,
    const LaunchInstallHandler& handler)>;

struct LaunchHooks {
    std::function<CoreResult<std::optional<std::string>>(
        const PackInstall& request, const runtime::StopToken& cancelled,
        const runtime::ProgressSink<PackProgress>& progress)>
        install_pack;
    // Brings the instance's loader and game version in line with its packwiz pack.
    std::function<CoreResult<void>(const CoreContext& core, const std::string& instance_id)>
        sync_instance_from_pack;
    // Links the instance's global-files profile into its game folder again.
    std::function<CoreResult<void>(const std::filesystem::path& data_dir, const Instance& instance)>
        sync_instance_global_files;
    LoaderInstall fabric_install;  // Fabric and Quilt
    LoaderInstall forge_install;   // Forge and NeoForge
    // The saved (and when needed renewed) game session of a Microsoft account.
    std::function<CoreResult<MsaAccount>(
        const CoreContext& core, const platform::Endpoints& endpoints, const uuid::Uuid& account)>
        load_msa_session;
};

// What an empty load_msa_session slot answers: the session cannot be had without a new sign-in.
CoreError msa_session_unavailable();

}  // namespace vexora
