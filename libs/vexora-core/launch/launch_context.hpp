#pragma once
// What the launch worker hands to the launch sequence, and the two callbacks it polls and feeds.

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/endpoints.hpp"
#include "vexora-core/accounts/account.hpp"
#include "vexora-core/accounts/msa_account.hpp"
#include "vexora-core/core/instance_progress.hpp"
#include "vexora-core/instance/instance.hpp"
#include "vexora-core/instance/quick_play.hpp"
#include "vexora-core/settings/settings.hpp"

namespace vexora {

struct LaunchContext {
    std::optional<QuickPlay> quick_play;
    std::filesystem::path data_dir;
    Instance instance;  // as read for this launch
    Account account;
    LauncherSettings settings;
    std::optional<MsaAccount> session;  // given exactly for a Microsoft account
    platform::Endpoints endpoints;      // loaded once when the launch started
};

}  // namespace vexora
