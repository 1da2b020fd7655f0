#pragma once
// The launcher's own commands: restarting, the self-update's block reason and what the build
// offers.

#include "app/frame/command.hpp"

namespace app {

// The services this build was made with the maker's settings for.
struct BuildFeatures {
    bool microsoft_sign_in = false;  // an OAuth client id for the Microsoft sign-in
    bool discord_presence = false;   // a Discord application id for the rich presence
};

// restart_app: the process ends, so the page is not expected to see the answer. A program
// without the window (vexora-harness) has nothing to restart.
Answer<void> restart_app_handler(const NoArgs& args, Services& services);
inline constexpr SyncCommand restart_app_command{restart_app_handler};
// Why the self-update must not install here, or null: the package manager's copy is updated
// through the package manager (package_block_reason).
Answer<std::optional<std::string>> update_block_reason_handler(const NoArgs& args,
                                                               Services& services);
inline constexpr SyncCommand update_block_reason_command{update_block_reason_handler};
// So that the page offers only what the build has: no sign-in choice that can only fail.
Answer<BuildFeatures> build_features_handler(const NoArgs& args, Services& services);
inline constexpr SyncCommand build_features_command{build_features_handler};

}  // namespace app

template <>
struct json::Record<app::BuildFeatures> {
    using T = app::BuildFeatures;
    static constexpr std::string_view name = "BuildFeatures";
    static constexpr auto fields = std::tuple{field("microsoft_sign_in", &T::microsoft_sign_in),
                                              field("discord_presence", &T::discord_presence)};
};
