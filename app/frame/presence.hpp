#pragma once
// The Discord rich presence as the settings commands switch it. The client itself comes with
// the launch; until then showing and clearing the presence do nothing.

#include "app/frame/app_state.hpp"

namespace app {

// Starts a short thread that shows the idle activity.
void start_idle_presence(AppState& state);
// Starts a short thread that clears the activity and closes the client.
void start_clear_presence(AppState& state);

}  // namespace app
