#pragma once
// The launch's mod-loader slots: a Fabric or Quilt loader through the Fabric-family installer,
// a Forge or NeoForge loader through the Forge-family one, each with the launch's progress
// handler of its family and its failure shown as the launch's error.

#include "mossbell/fabric/fabric_error.hpp"
#include "mossbell/forge/forge_error.hpp"
#include "vexora-core/launch/launch_hooks.hpp"

namespace vexora {

CoreResult<mossbell::GameCommand> install_fabric_loader(mossbell::MojangInstaller& installer,
                                                        const LoaderRequest& request,
                                                        const LaunchInstallHandler& handler);
CoreResult<mossbell::GameCommand> install_forge_loader(mossbell::MojangInstaller& installer,
                                                       const LoaderRequest& request,
                                                       const LaunchInstallHandler& handler);

// Cancelled when the base installer was stopped, else Process with the debug rendering.
CoreError loader_error_to_core_error(const mossbell::FabricError& error);
CoreError loader_error_to_core_error(const mossbell::ForgeError& error);

// Fills the two loader slots.
void fill_loader_hooks(LaunchHooks& hooks);

}  // namespace vexora
