/*
 * Runs a launch as a fixed chain of blocking steps, each handing its result to the next.
 * update_modpack may yield a NeoForge version, which install_game feeds through loader_choice;
 * prepare_launch_java may yield a Java path, which goes into the installer's configuration. The
 * command that comes back from the install is then extended with the launcher's arguments and
 * spawned. An empty optional between steps means "no preference", while an error ends the launch.
 * The context is only read, and no state is kept here between launches.
 */
#include "vexora-core/launch/launch_flow.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "platform/endpoints.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/launch/installer_setup.hpp"
#include "vexora-core/launch/java_preparation.hpp"
#include "vexora/build_config.hpp"

namespace vexora {

namespace {

// Sends the launch's steps to the progress sink. It holds references only, so the id and the sink
// must outlive it; launch_flow keeps it as a local beside the context that owns the id.
class Steps {
public:
    Steps(const std::string& id, const runtime::ProgressSink<InstanceProgress>& progress)
        : id_(id), progress_(progress) {}
    // An empty sink is allowed and drops the message. The two zeros are the current and total
    // counts, as these steps have nothing to count.
    void say(ProgressStage stage, std::string message) const {
        if (progress_) progress_({id_, stage, std::move(message), 0, 0});
    }
    // Modpack progress as launch progress: phase 0 checks, every other phase syncs.
    runtime::ProgressSink<PackProgress> pack_forwarder() const {
        // The returned sink captures `this`, so it may be used only while this Steps object lives.
        return [this](const PackProgress& p) {
            if (!progress_) return;
            // Without a total the current count is dropped too: 5 of 0 is sent as 0 and 0, while 5
            // of 12 passes unchanged.
            bool counted = p.total != 0;
            progress_(
                {id_, p.phase == 0 ? ProgressStage::CheckingUpdates : ProgressStage::SyncingModpack,
                 p.message, counted ? p.current : 0, counted ? p.total : 0});
        };
    }

private:
    const std::string& id_;
    const runtime::ProgressSink<InstanceProgress>& progress_;
};

// A blank key counts as none, so that a caller's fallback can take over. Any other key is returned
// as stored, without trimming.
std::optional<std::string> setting_key(const LauncherSettings& settings) {
    if (settings.curseforge_api_key && !is_blank(*settings.curseforge_api_key))
        return settings.curseforge_api_key;
    return std::nullopt;
}

// Step 2: the modpack update, when the pack asks for one. Answers the NeoForge version that the
// installer is to use, if any.
CoreResult<std::optional<std::string>> update_modpack(const LaunchContext& context,
                                                      const CoreContext& core,
                                                      const LaunchHooks& hooks,
                                                      const runtime::StopToken& cancelled,
                                                      const Steps& steps) {
    const Instance& instance = context.instance;
    const LauncherSettings& settings = context.settings;
    const auto* packwiz = std::get_if<PackSource::Packwiz>(&instance.pack.value);
    const bool platform_pack = std::holds_alternative<PackSource::Modrinth>(instance.pack.value) ||
                               std::holds_alternative<PackSource::Curseforge>(instance.pack.value);
    // A packwiz pack goes on whether locked or not, because an unlocked one may still need its
    // first install. A Modrinth or CurseForge pack goes on only when locked; everything else ends
    // here with no version imposed.
    if (packwiz == nullptr && !(platform_pack && instance.modpack_locked)) return std::nullopt;

    PackInstall request;
    request.pack = instance.pack;
    request.endpoints = context.endpoints;
    if (packwiz != nullptr) {
        // Only the user's key is used for packwiz, and it may be absent; the other branch falls
        // back to the build's key. The instance context is made with the same key as the request.
        request.curseforge_api_key = setting_key(settings);
        request.context =
            instance_context_from_instance(core, instance, request.curseforge_api_key);
        // A setting of 0 is raised to 1, and 8 stays 8. The request below copies the result, so
        // both places carry the same number.
        request.context.download_concurrency =
            std::max<std::uint64_t>(settings.download_concurrency, 1);
        request.download_concurrency = request.context.download_concurrency;
        // An unlocked pack is skipped only once a NeoForge version is installed; before that it is
        // installed like a locked one. The check reads request.context, which must be filled
        // first.
        if (!instance.modpack_locked && installed_neoforge_version(request.context)) {
            steps.say(ProgressStage::CheckingUpdates, "Modpack unlocked — skipping auto-update");
            return std::nullopt;
        }
        steps.say(ProgressStage::CheckingUpdates, "Checking for modpack updates");
    } else {
        request.curseforge_api_key =
            setting_key(settings).value_or(std::string(build::kCurseforgeApiKey));
        request.context =
            instance_context_from_instance(core, instance, request.curseforge_api_key);
        request.download_concurrency = settings.download_concurrency;
        // Without a selection the set stays empty.
        if (instance.optional_mods)
            request.optional_mods.insert(instance.optional_mods->begin(),
                                         instance.optional_mods->end());
    }
    // Tested only after the early returns, so an instance that needs no pack work can launch even
    // when this slot is empty.
    if (!hooks.install_pack)
        return std::unexpected(CoreError::modpack("this build cannot install or update modpacks"));
    auto neoforge = hooks.install_pack(request, cancelled, steps.pack_forwarder());
    if (!neoforge) return std::unexpected(neoforge.error());
    // Only a locked packwiz pack decides the NeoForge version.
    if (packwiz != nullptr && instance.modpack_locked) return std::move(*neoforge);
    // What an unlocked packwiz pack or a platform updater answers is dropped, which leaves the
    // loader version to the instance's own setting.
    return std::nullopt;
}

// Used for the error text in install_game. The switch has no default, so compilers that check enum
// switches can point out a loader added later.
std::string_view loader_display_name(LoaderKind loader) {
    switch (loader) {
        case LoaderKind::NeoForge:
            return "NeoForge";
        case LoaderKind::Forge:
            return "Forge";
        case LoaderKind::Fabric:
            return "Fabric";
        case LoaderKind::Quilt:
            return "Quilt";
        case LoaderKind::Vanilla:
            break;
    }
    return "the game";
}

// Step 6: the game and its loader, installed through the installer of the instance's loader.
CoreResult<mossbell::GameCommand> install_game(const LaunchContext& context,
                                               const LaunchHooks& hooks,
                                               const std::optional<std::filesystem::path>& temurin,
                                               const std::optional<std::string>& carried_neoforge,
                                               const platform::Endpoints& endpoints,
                                               const LaunchInstallHandler& handler) {
    const Instance& instance = context.instance;
    const bool vanilla = instance.loader == LoaderKind::Vanilla;
    // Only a vanilla install names its version here. A loader install expects an empty one and
    // gets the game version through LoaderRequest instead.
    mossbell::MojangInstaller installer =
        mossbell::new_base_installer(vanilla ? instance.minecraft_version : "");
    installer.base.endpoints = endpoints;
    // Comes before the branches below, so vanilla and loader installs use the same folders, player
    // and Java policy.
    if (auto set = configure_game_installer(installer, context, temurin); !set)
        return std::unexpected(set.error());

    if (vanilla) {
        // Vanilla needs no hook: the installer is called directly, with the handler's stop token,
        // and its error is converted to a CoreError.
        VanillaProgressHandler events(handler);
        auto command = mossbell::mojang_install(installer, events, handler.stop);
        if (!command) return std::unexpected(installer_error_to_core_error(command.error()));
        return std::move(*command);
    }
    const bool forge_family =
        instance.loader == LoaderKind::Forge || instance.loader == LoaderKind::NeoForge;
    // Quilt shares the Fabric slot and NeoForge the Forge slot. The slot is tested before use
    // because calling an empty std::function throws.
    const LoaderInstall& install = forge_family ? hooks.forge_install : hooks.fabric_install;
    if (!install)
        return std::unexpected(CoreError::process(fmt::format(
            "{} cannot be installed by this build yet", loader_display_name(instance.loader))));
    // The carried version is passed on for NeoForge alone, so a Forge or Fabric instance never
    // receives a NeoForge number as its own loader version.
    LoaderRequest request{
        instance.loader, instance.minecraft_version,
        loader_choice(instance,
                      instance.loader == LoaderKind::NeoForge ? carried_neoforge : std::nullopt)};
    return install(installer, request, handler);
}

}  // namespace

LoaderChoice loader_choice(const Instance& instance,
                           const std::optional<std::string>& carried_neoforge) {
    // A carried version wins over every channel, even Unstable. Without one, an Exact version
    // "21.1.5" is kept, while an Exact version " " leaves the switch and ends as Stable.
    if (carried_neoforge) return {LoaderChoice::Kind::Exact, *carried_neoforge};
    const LoaderVersion& v = instance.loader_version;
    switch (v.channel) {
        case LoaderVersion::Channel::Unstable:
            return {LoaderChoice::Kind::Unstable, {}};
        case LoaderVersion::Channel::Exact:
            if (!is_blank(v.version)) return {LoaderChoice::Kind::Exact, v.version};
            break;
        case LoaderVersion::Channel::Stable:
            break;
    }
    return {LoaderChoice::Kind::Stable, {}};
}

std::vector<std::string> launch_jvm_args(const Instance& instance, const LauncherSettings& settings,
                                         const std::vector<std::string>& version_args) {
    // An instance value goes before the default: 4096 against a default of 2048 gives -Xmx4096M.
    // The order matters, because HotSpot takes the last of repeated options: an -Xmx among the
    // instance's extra arguments overrides the one built here.
    std::vector<std::string> args{
        fmt::format("-Xmx{}M", instance.max_memory_mb.value_or(settings.default_max_memory_mb)),
        fmt::format("-Xms{}M", instance.min_memory_mb.value_or(settings.default_min_memory_mb)),
        "-Druradorazuro.skip=true",
        "-Djdk.attach.allowAttachSelf=true",
    };
    args.insert(args.end(), instance.extra_jvm_args.begin(), instance.extra_jvm_args.end());
    args.insert(args.end(), version_args.begin(), version_args.end());
    return args;
}

// Without a target nothing is added. Option and value are separate elements, so a folder name with
// spaces needs no quoting.
std::vector<std::string> quick_play_args(const std::optional<QuickPlay>& target) {
    if (!target) return {};
    if (const auto* server = std::get_if<QuickPlay::Server>(&target->value))
        return {"--quickPlayMultiplayer", server->ip};
    return {"--quickPlaySingleplayer", std::get<QuickPlay::World>(target->value).folder};
}

CoreResult<GameProcess> launch_flow(const LaunchContext& context, const CoreContext& core,
                                    const LaunchHooks& hooks, const runtime::StopToken& cancelled,
                                    const runtime::ProgressSink<InstanceProgress>& progress) {
    const Instance& instance = context.instance;
    const Steps steps(instance.id, progress);

    // Made before the steps that work below the data folder.
    if (auto dirs = ensure_data_dirs(context.data_dir); !dirs) return std::unexpected(dirs.error());

    auto carried_neoforge = update_modpack(context, core, hooks, cancelled, steps);
    // Only an error stops the launch here; a success may still hold an empty optional, meaning
    // that no NeoForge version is imposed.
    if (!carried_neoforge) return std::unexpected(carried_neoforge.error());

    if (context.settings.global_files_enabled) {
        steps.say(ProgressStage::Resolving, "Repairing global file links");
        // An empty slot is passed over, although the step has been announced. A link failure, on
        // the other hand, ends the launch.
        if (hooks.sync_instance_global_files) {
            if (auto linked = hooks.sync_instance_global_files(context.data_dir, instance); !linked)
                return std::unexpected(linked.error());
        }
    }

    const platform::Endpoints& endpoints = context.endpoints;
    std::optional<std::filesystem::path> temurin;
    if (wants_prepared_java(instance, context.settings)) {
        temurin = prepare_launch_java(context, endpoints, cancelled, progress);
        // prepare_launch_java answers none for a stop as well as for a failed install. Without
        // this test a cancelled launch would carry on into the game install.
        if (cancelled.stop_requested()) return std::unexpected(CoreError::cancelled());
    }

    steps.say(ProgressStage::Resolving, "Resolving loader version");

    const LaunchInstallHandler handler{instance.id, progress, cancelled};
    auto command = install_game(context, hooks, temurin, *carried_neoforge, endpoints, handler);
    if (!command) return std::unexpected(command.error());

    steps.say(ProgressStage::Launching, "Starting Minecraft");
    // Appended after the game arguments the installer produced. The temporary vector lives for the
    // whole loop, so its strings can be moved out.
    for (std::string& arg : quick_play_args(context.quick_play))
        command->game_args.push_back(std::move(arg));
    // The installer's JVM arguments go in as the version's and are replaced by the full list, so
    // this must run once per command; a second pass would repeat the memory and instance options.
    command->jvm_args = launch_jvm_args(instance, context.settings, command->jvm_args);

    auto game = spawn_game_process(*command, context.data_dir, instance.id);
    if (!game) return std::unexpected(game.error());
    // Reported only after the spawn succeeded; a failed start leaves Launching as the last stage
    // sent from here.
    steps.say(ProgressStage::Running, "Minecraft is running");
    return std::move(*game);
}

}  // namespace vexora
