/*
 * Runs the two mod-loader families' installers for a launch and turns their failures into the
 * launch's error. Both install functions take the same path: the request's choice becomes the
 * family's own version type, the caller's base installer is moved into the loader installer, and
 * the install runs with the handler's stop. The base installer is moved back before the outcome is
 * looked at, and that order has to stay. fill_loader_hooks puts both functions into the launch's
 * hooks.
 */
#include "vexora-core/loaders/loader_install.hpp"

#include "mossbell/fabric/fabric_install.hpp"
#include "mossbell/forge/forge_install.hpp"

namespace vexora {

namespace {

// Null is an expected input: std::get_if gives it when the loader error holds something other than
// a MojangError, and such a failure counts as not cancelled.
bool cancelled_below(const mossbell::MojangError* mojang) {
    if (mojang == nullptr) return false;
    const auto* base = std::get_if<mossbell::BaseError>(&mojang->value);
    return base != nullptr && is_cancellation(*base);
}

mossbell::FabricVersionChoice fabric_choice(const LoaderChoice& choice) {
    switch (choice.kind) {
        case LoaderChoice::Kind::Unstable:
            return mossbell::FabricVersionChoice::unstable();
        case LoaderChoice::Kind::Exact:
            return mossbell::FabricVersionChoice::name(choice.version);
        case LoaderChoice::Kind::Stable:
            break;
    }
    // Stable leaves the switch by break, so a kind that matches no case ends up as stable too.
    return mossbell::FabricVersionChoice::stable();
}

// The stable and unstable forms carry the game version, since ForgeInstaller is given it nowhere
// else; an exact choice passes on its version alone.
mossbell::ForgeVersion forge_choice(const LoaderRequest& request) {
    switch (request.choice.kind) {
        case LoaderChoice::Kind::Unstable:
            return {mossbell::ForgeVersion::Unstable{request.game_version}};
        case LoaderChoice::Kind::Exact:
            return {mossbell::ForgeVersion::Name{request.choice.version}};
        case LoaderChoice::Kind::Stable:
            break;
    }
    return {mossbell::ForgeVersion::Stable{request.game_version}};
}

}  // namespace

CoreError loader_error_to_core_error(const mossbell::FabricError& error) {
    return installer_failure(cancelled_below(std::get_if<mossbell::MojangError>(&error.value)),
                             error.debug());
}

CoreError loader_error_to_core_error(const mossbell::ForgeError& error) {
    return installer_failure(cancelled_below(std::get_if<mossbell::MojangError>(&error.value)),
                             error.debug());
}

CoreResult<mossbell::GameCommand> install_fabric_loader(mossbell::MojangInstaller& installer,
                                                        const LoaderRequest& request,
                                                        const LaunchInstallHandler& handler) {
    // The launch installs Fabric and Quilt only, always for the instance's game version.
    mossbell::FabricInstaller fabric{
        std::move(installer), mossbell::FabricVersionChoice::name(request.game_version),
        fabric_choice(request.choice),
        request.loader == LoaderKind::Quilt ? mossbell::FabricLoaderKind::Quilt
                                            : mossbell::FabricLoaderKind::Fabric};
    FabricProgressHandler events(handler);
    auto command = mossbell::fabric_install(fabric, events, handler.stop);
    // Handed back before the error check: returning first would leave the caller holding a
    // moved-from installer after a failed install.
    installer = std::move(fabric.mojang);
    if (!command) return std::unexpected(loader_error_to_core_error(command.error()));
    return std::move(*command);
}

CoreResult<mossbell::GameCommand> install_forge_loader(mossbell::MojangInstaller& installer,
                                                       const LoaderRequest& request,
                                                       const LaunchInstallHandler& handler) {
    mossbell::ForgeInstaller forge{forge_choice(request), std::move(installer),
                                   request.loader == LoaderKind::NeoForge
                                       ? mossbell::ForgeLoaderKind::NeoForge
                                       : mossbell::ForgeLoaderKind::Forge};
    ForgeProgressHandler events(handler);
    auto command = mossbell::forge_install(forge, events, handler.stop);
    // As with Fabric, the caller gets its installer back on failure as well as on success.
    installer = std::move(forge.mojang);
    if (!command) return std::unexpected(loader_error_to_core_error(command.error()));
    return std::move(*command);
}

void fill_loader_hooks(LaunchHooks& hooks) {
    hooks.fabric_install = install_fabric_loader;
    hooks.forge_install = install_forge_loader;
}

}  // namespace vexora
