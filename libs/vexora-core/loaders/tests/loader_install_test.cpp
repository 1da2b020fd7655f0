// How a loader install's failure becomes the launch's error.
#include "vexora-core/loaders/loader_install.hpp"

#include <gtest/gtest.h>

namespace vexora {
namespace {

TEST(LoaderInstall, CancelledDownloadsCancelTheLaunchAndOtherFailuresShowTheirRendering) {
    using B = mossbell::BaseError;
    mossbell::BatchResult stopped;
    stopped.cancelled = true;
    const mossbell::MojangError cancelled{B{B::DownloadResourcesCancelled{}}};
    // Only the flag is set on the batch, so the flag alone has to make this download error count
    // as a cancellation.
    const mossbell::MojangError batch_cancelled{B{B::Download{stopped}}};

    // Each error goes through both overloads, so the Fabric and Forge conversions cannot drift
    // apart on what cancels a launch.
    for (const auto& mojang : {cancelled, batch_cancelled}) {
        EXPECT_TRUE(loader_error_to_core_error(mossbell::FabricError{mojang})
                        .is(CoreError::Kind::Cancelled));
        EXPECT_TRUE(loader_error_to_core_error(mossbell::ForgeError{mojang})
                        .is(CoreError::Kind::Cancelled));
    }
    EXPECT_EQ(
        loader_error_to_core_error(
            mossbell::FabricError{mossbell::FabricError::LoaderVersionNotFound{"1.20.1", "0.1"}})
            .message(),
        "the launcher process failed: LoaderVersionNotFound { game_version: \"1.20.1\", "
        "loader_version: \"0.1\" }");
    EXPECT_EQ(loader_error_to_core_error(
                  mossbell::ForgeError{mossbell::ForgeError::InstallerNotFound{"abc"}})
                  .message(),
              "the launcher process failed: InstallerNotFound { version: \"abc\" }");
    // A base failure that is no cancellation: finding a MojangError inside is not enough to
    // cancel, and the text keeps the whole nesting.
    EXPECT_EQ(loader_error_to_core_error(
                  mossbell::ForgeError{mossbell::MojangError{B{B::VersionNotFound{"x"}}}})
                  .message(),
              "the launcher process failed: Mojang(Base(VersionNotFound { version: \"x\" }))");

    // Checks only that both slots hold something callable; no loader is installed here.
    LaunchHooks hooks;
    fill_loader_hooks(hooks);
    EXPECT_TRUE(hooks.fabric_install && hooks.forge_install);
}

}  // namespace
}  // namespace vexora
