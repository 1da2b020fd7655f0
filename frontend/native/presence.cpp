#include "native/presence.hpp"

namespace native {

void start_idle_presence(AppState&) {}

void start_clear_presence(AppState&) {}

}  // namespace native
