#include "app/frame/presence.hpp"

namespace app {

void start_idle_presence(AppState&) {}

void start_clear_presence(AppState&) {}

}  // namespace app
