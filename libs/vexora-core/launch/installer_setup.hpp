#pragma once
// Points a fresh game installer at the launcher's shared folders and the instance's game folder,
// and gives it the player, the launcher's name and version, the Java policy and the window size.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "mossbell/moj/installer.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/launch/launch_context.hpp"

namespace vexora {

// The first 16 bytes of an offline name, cut back to the last whole UTF-8 character.
std::string offline_launch_name(std::string_view username);

// The Java policy of the launch: the instance's own Java, "system", "custom" with the settings'
// Java, the Temurin runtime prepared for this launch, else Mojang's runtime then the system's.
mossbell::JvmPolicy launch_jvm_policy(const LaunchContext& context,
                                      const std::optional<std::filesystem::path>& temurin);

// Overwrites the folders, game folder, launcher name and version, Java policy, player and
// resolution; the version and everything else stay as made. A Microsoft account without a
// session fails as Other, asking for a new sign-in.
CoreResult<void> configure_game_installer(mossbell::MojangInstaller& installer,
                                          const LaunchContext& context,
                                          const std::optional<std::filesystem::path>& temurin);

}  // namespace vexora
