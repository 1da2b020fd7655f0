#pragma once
// The Discord rich presence: an idle activity while the launcher is open, an in-game one while a
// game it started runs. The connection lives in AppState's `presence` slot, is opened on first
// use and dropped on any failure so the next update tries again. Nothing here ever fails.

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "app/frame/app_state.hpp"
#include "app/frame/workers.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/instance/instance.hpp"
#include "vexora/build_config.hpp"

namespace app {

using PresenceSlot = Locked<std::shared_ptr<PresenceClient>>;

// The activities as Discord's JSON objects. `now_seconds` is the in-game start time; the
// "View modpack" address is on the `modrinth_site` or `curseforge_web` of `endpoints`.
std::string idle_activity_json();
std::string game_activity_json(const vexora::Instance* instance, std::uint64_t now_seconds,
                               const platform::Endpoints& endpoints);

// Each holds the slot's lock for the whole update, connecting included. An empty application id
// (no Discord registration in this build) shows nothing.
void set_idle_presence(PresenceSlot& slot, std::string_view app_id = vexora::build::kDiscordAppId);
// `instance` is the launch's record, or nullptr when it could not be read.
void set_game_presence(PresenceSlot& slot, const vexora::Instance* instance,
                       const platform::Endpoints& endpoints,
                       std::string_view app_id = vexora::build::kDiscordAppId);
void clear_presence(PresenceSlot& slot);

// Start a short job that shows the idle activity, or that clears the activity and closes the
// client; the failure's text when its thread cannot start.
std::expected<void, std::string> start_idle_presence(AppState& state, Workers& workers);
std::expected<void, std::string> start_clear_presence(AppState& state, Workers& workers);

}  // namespace app
