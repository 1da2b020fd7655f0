#pragma once
// The launch's side of the game installer: the install events it shows as launch progress, the
// stop it hands the installer, and the error the user sees when an install fails.

#include <optional>
#include <string>

#include "mossbell/moj/error.hpp"
#include "mossbell/moj/installer.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/instance_progress.hpp"
#include "vexora-core/launch/launch_context.hpp"

namespace vexora {

// What every install handler of a launch shares: whose progress it reports, where to, and the
// launch's stop, which the installers are given.
struct LaunchInstallHandler {
    std::string instance_id;
    runtime::ProgressSink<InstanceProgress> progress;
    runtime::StopToken stop;
};

// The progress record of an event of the base installer or the Mojang layer; none for the
// events a launch does not show.
std::optional<InstanceProgress> base_event_progress(const std::string& instance_id,
                                                    const mossbell::InstallEvent& event);
void report_base_event(const LaunchInstallHandler& handler, const mossbell::InstallEvent& event);

// The handler given to mojang_install: the base events only.
class VanillaProgressHandler final : public mossbell::InstallHandler {
public:
    explicit VanillaProgressHandler(const LaunchInstallHandler& handler) : handler_(handler) {}
    void on_event(mossbell::InstallEvent& event) override { report_base_event(handler_, event); }

private:
    const LaunchInstallHandler& handler_;
};

// The forge-family and fabric-family handlers: the base events as above, and their loader's own.
std::optional<InstanceProgress> forge_event_progress(const std::string& instance_id,
                                                     const mossbell::InstallEvent& event);
std::optional<InstanceProgress> fabric_event_progress(const std::string& instance_id,
                                                      const mossbell::InstallEvent& event);

class ForgeProgressHandler final : public mossbell::InstallHandler {
public:
    explicit ForgeProgressHandler(const LaunchInstallHandler& handler) : handler_(handler) {}
    void on_event(mossbell::InstallEvent& event) override;

private:
    const LaunchInstallHandler& handler_;
};

class FabricProgressHandler final : public mossbell::InstallHandler {
public:
    explicit FabricProgressHandler(const LaunchInstallHandler& handler) : handler_(handler) {}
    void on_event(mossbell::InstallEvent& event) override;

private:
    const LaunchInstallHandler& handler_;
};

// True when the base installer stopped because it was asked to.
bool is_cancellation(const mossbell::BaseError& error);
// Cancelled, or Process with the installer error's debug rendering.
CoreError installer_failure(bool cancelled, const std::string& debug_rendering);
CoreError installer_error_to_core_error(const mossbell::MojangError& error);

}  // namespace vexora
