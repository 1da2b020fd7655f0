#include "app/shell/glib_main_thread.hpp"

#include <glib.h>

namespace app::shell {

namespace {

gboolean run_once(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
}

void release(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

void GlibMainThread::post(std::function<void()> work) {
    // Safe from any thread. At idle priority, input and redraws of the window go first.
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, run_once, new std::function<void()>(std::move(work)),
                    release);
}

}  // namespace app::shell
