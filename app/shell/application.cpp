// The GTK application behind shell.hpp: one copy per user through its name on the session bus,
// window `main`, the set-up step, the tray, second starts and restarts.
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/commands/command_table.hpp"
#include "app/frame/dispatcher.hpp"
#include "app/frame/jobs.hpp"
#include "app/frame/link_default.hpp"
#include "app/frame/page_events.hpp"
#include "app/frame/setup.hpp"
#include "app/frame/workers.hpp"
#include "app/shell/desktop_application.hpp"
#include "app/shell/glib_main_thread.hpp"
#include "app/shell/login_window.hpp"
#include "app/shell/main_window.hpp"
#include "app/shell/page_bridge.hpp"
#include "app/shell/page_painting.hpp"
#include "app/shell/page_script_engine.hpp"
#include "app/shell/shell.hpp"
#include "app/shell/shell_trace.hpp"
#include "app/shell/tray.hpp"
#include "platform/path_text.hpp"
#include "platform/process.hpp"
#include "runtime/runtime.hpp"
#include "self_update/install_place.hpp"
#include "vexora-core/settings/store.hpp"
#include "vexora/build_config.hpp"

namespace app::shell {

namespace {

// A later start hands its arguments (after the program path) to the running copy through this
// action of the application on the session bus.
constexpr char kForwardAction[] = "forward-start";

struct Application {
    Application(const AppConfig& c, std::vector<std::string> a)
        : config(c), args(std::move(a)), main([this] { restart(); }) {}

    void restart() {
        restart_requested = true;
        g_application_quit(gapp);
    }

    const AppConfig config;
    const std::vector<std::string> args;
    GApplication* gapp = nullptr;
    // The connection that holds the single-instance name; GApplication stops answering for it
    // once its loop has ended, which is when the name is given up.
    GDBusConnection* bus = nullptr;
    GlibMainThread main;
    ShellTrace trace;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<PageBridge> bridge;
    GtkLoginWindow login_window{std::string(vexora::build::kMsaAppName)};
    // Registered by the set-up step; commands run only from then on.
    AppState state;
    bool state_ready = false;
    Workers workers;
    std::unique_ptr<runtime::Runtime> runtime;
    std::unique_ptr<Dispatcher> dispatcher;
    std::optional<Tray> tray;
    int exit_code = 0;
    bool restart_requested = false;
};

void fatal(Application& app, const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    app.exit_code = kExitFatal;
    g_application_quit(app.gapp);
}

void on_tray_item(Application& app, std::string_view id) {
    if (id == "tray-show") {
        app.window->show_and_focus();
    } else if (id == "tray-hide") {
        app.window->hide();
    } else if (id == "tray-quit") {
        g_application_quit(app.gapp);
    }
}

// The set-up step: everything but the window, which exists already; fails with its text.
std::expected<void, std::string> set_up(Application& app) {
    if (auto data = setup_data(app.state, app.workers, app.args); !data)
        return std::unexpected(data.error());

    app.runtime = std::make_unique<runtime::Runtime>();
    app.dispatcher = std::make_unique<Dispatcher>(
        shipped_command_table(),
        Services{app.state, *app.bridge, app.main, app.workers, &app.login_window}, *app.runtime);
    app.bridge->attach(*app.dispatcher);
    app.state_ready = true;

    auto tray = Tray::create(app.config, [&app](std::string_view id) { on_tray_item(app, id); });
    if (!tray) return std::unexpected(tray.error());
    app.tray.emplace(std::move(*tray));

    // A start without a registered link scheme still runs; links just do not reach it. Off the
    // main thread: its two helper programs would hold back the page, whose files this thread
    // serves. The package's own desktop entry takes the links for its copy, which registers
    // nothing but takes the default back from a user entry whose program is gone.
    const auto& executable = app.state.executable;
    auto executable_path = executable;
    const bool queued =
        app.runtime->blocking().submit([&app, executable_path = std::move(executable_path)] {
            std::expected<void, std::string> done;
            if (executable_path && self_update::managed_by_package_manager(*executable_path)) {
                if (auto taken = take_back_link_default(); !taken)
                    done = std::unexpected(std::move(taken).error());
            } else {
                done = executable_path ? register_link_scheme(*executable_path)
                                       : std::unexpected(executable_path.error());
            }
            if (!done)
                app.main.post([&app, text = done.error()] { app.trace.line("link-scheme", text); });
        });
    if (!queued) app.trace.line("link-scheme", "no thread for the link scheme's registration");

    app.window->set_close_handler([&app] {
        // Read at every close, so a changed setting applies at once; unreadable means close.
        auto settings = vexora::load_settings(app.state.core.data_dir);
        return settings && settings->close_to_tray;
    });
    return {};
}

void on_activate(GApplication*, gpointer data) {
    auto& app = *static_cast<Application*>(data);
    if (app.window) {  // activated again from outside (the desktop's own launch of a running app)
        app.window->show_and_focus();
        return;
    }
    MainWindow::Handlers handlers{
        .message = [&app](std::string json) { app.bridge->receive(json); },
        .loaded = [&app](const std::string& uri) { app.trace.line("loaded", uri); },
    };
    DataDirSource data_dir = [&app]() -> std::optional<std::filesystem::path> {
        if (!app.state_ready) return std::nullopt;
        return app.state.core.data_dir;
    };
    app.window = std::make_unique<MainWindow>(app.gapp, app.config, std::move(data_dir),
                                              std::move(handlers), app.trace.enabled());
    app.bridge = std::make_unique<PageBridge>(app.config, *app.window, app.main, app.trace);
    if (auto done = set_up(app); !done) fatal(app, "Failed to setup app: " + done.error());
}

void on_forwarded_start(GSimpleAction*, GVariant* parameter, gpointer data) {
    auto& app = *static_cast<Application*>(data);
    if (!app.window || !app.state_ready) return;
    std::vector<std::string> args;
    gsize count = 0;
    const gchar** strings = g_variant_get_bytestring_array(parameter, &count);
    for (gsize i = 0; i < count; ++i) args.emplace_back(strings[i]);
    g_free(strings);

    app.window->show_and_focus();
    // The first start's pending values stay for cli_ready; later starts arrive as events.
    SecondStart start = parse_second_start(args);
    if (start.link) {
        (void)emit<event::PackwizOpen>(*app.bridge, *start.link);
    } else if (start.command) {
        (void)emit<event::CliCommand>(*app.bridge, *start.command);
    }
}

gboolean on_stop_signal(gpointer data) {
    g_application_quit(static_cast<Application*>(data)->gapp);
    return G_SOURCE_CONTINUE;
}

// Hands this start's arguments to the running copy; answers whether they got through.
bool forward_to_running_copy(Application& app, GError** error) {
    // As bytes: an argument need not be UTF-8, and the running copy decides what to skip.
    std::vector<const gchar*> strings;
    for (const std::string& a : app.args) strings.push_back(a.c_str());
    strings.push_back(nullptr);
    g_action_group_activate_action(
        G_ACTION_GROUP(app.gapp), kForwardAction,
        g_variant_new_bytestring_array(strings.data(), static_cast<gssize>(app.args.size())));
    GDBusConnection* bus = g_application_get_dbus_connection(app.gapp);
    return bus == nullptr || g_dbus_connection_flush_sync(bus, nullptr, error);
}

// Gives up the name on the session bus now, so that a new copy becomes the running one instead
// of handing its arguments to this one.
void release_single_instance(Application& app) {
    if (app.bus == nullptr) return;
    GVariant* reply = g_dbus_connection_call_sync(
        app.bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "ReleaseName", g_variant_new("(s)", app.config.identifier.c_str()), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply != nullptr) g_variant_unref(reply);
}

// The path that set-up read: by now an update may have replaced the file, and the system would
// name the old one "... (deleted)".
int start_new_copy(const Application& app) {
    const auto& executable = app.state.executable;
    if (!executable) {
        std::fprintf(stderr, "restart: %s\n", executable.error().c_str());
        return 1;
    }
    std::vector<std::string> argv{platform::path_text(*executable)};
    argv.insert(argv.end(), app.args.begin(), app.args.end());
    auto child = platform::spawn(argv);
    if (!child) {
        std::fprintf(stderr, "restart: %s\n", child.error().c_str());
        return 1;
    }
    child->detach();
    return 0;
}

}  // namespace

int run_application(const AppConfig& config, const std::vector<std::string>& args) {
    // While this is the only thread, and before the web process that inherits it exists.
    choose_page_painting();
    choose_page_script_engine();
    g_set_prgname("vexora");
    g_set_application_name(config.product_name.c_str());
    // No arguments for GTK: the command line belongs to the launcher, unchanged.
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "error while building %s: cannot open the display\n",
                     config.product_name.c_str());
        return kExitFatal;
    }

    // Worker threads and running commands may still hold the application's parts when the loop
    // ends; the process ends right after, so the parts are left to it rather than torn down.
    auto* app = new Application(config, args);
    app->gapp = new_desktop_application(config.identifier.c_str());
    GSimpleAction* forward = g_simple_action_new(kForwardAction, G_VARIANT_TYPE_BYTESTRING_ARRAY);
    g_signal_connect(forward, "activate", G_CALLBACK(on_forwarded_start), app);
    g_action_map_add_action(G_ACTION_MAP(app->gapp), G_ACTION(forward));
    g_object_unref(forward);
    g_signal_connect(app->gapp, "activate", G_CALLBACK(on_activate), app);

    GError* error = nullptr;
    if (!g_application_register(app->gapp, nullptr, &error)) {
        std::fprintf(stderr, "error while building %s: %s\n", config.product_name.c_str(),
                     error->message);
        g_error_free(error);
        return kExitFatal;
    }
    if (g_application_get_is_remote(app->gapp)) {
        if (!forward_to_running_copy(*app, &error)) {
            std::fprintf(stderr, "error while building %s: %s\n", config.product_name.c_str(),
                         error->message);
            g_error_free(error);
            return kExitFatal;
        }
        return 0;
    }
    if (GDBusConnection* bus = g_application_get_dbus_connection(app->gapp))
        app->bus = G_DBUS_CONNECTION(g_object_ref(bus));
    // A session that ends (or Ctrl+C in a terminal) quits as the tray's Quit does.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) g_unix_signal_add(signal, on_stop_signal, app);

    g_application_run(app->gapp, 0, nullptr);
    // The jobs still running get a bounded time to end and send their last events. Out of sight
    // and off the bus first: a new start meanwhile must become the running copy, not forward to
    // this one.
    if (app->window) app->window->hide();
    app->tray.reset();
    if (GdkDisplay* display = gdk_display_get_default()) gdk_display_flush(display);
    release_single_instance(*app);
    // The jobs and the commands' work asked to stop as cancel_op asks, so that each cleans up as
    // on a cancel; games keep running.
    for (const std::string& job : quit_jobs(app->workers, *app->state.cancel_flags, kJobsQuitWait))
        std::fprintf(stderr, "quit: still running after %lld s: %s\n",
                     static_cast<long long>(kJobsQuitWait.count()), job.c_str());
    // A restart's new copy starts now: it sees the games of this one by their run locks.
    const int exit_code = app->restart_requested ? start_new_copy(*app) : app->exit_code;
    // Without window, tray or name, until every game this copy started has ended and its launch
    // has recorded its play time and run its post-exit command.
    app->workers.wait_games();
    return exit_code;
}

}  // namespace app::shell
