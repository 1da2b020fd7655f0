#pragma once
// What the shell supplies to every command and job besides the arguments: the managed state and
// the application.

#include "app/frame/app_state.hpp"
#include "app/frame/events.hpp"
#include "app/frame/login_window.hpp"
#include "app/frame/main_thread.hpp"
#include "app/frame/workers.hpp"

namespace app {

struct Services {
    AppState& state;
    EventSink& events;
    MainThread& main;
    Workers& workers;
    // The sign-in window; none without a window shell.
    LoginWindow* login_window = nullptr;
};

}  // namespace app
