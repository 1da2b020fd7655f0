#include "app/shell/main_window.hpp"

#include <fmt/format.h>

#include <array>
#include <memory>

#include "app/shell/app_icon.hpp"
#include "app/shell/page_channel.hpp"
#include "app/shell/resize_edges.hpp"

namespace app::shell {

namespace {

// The window shows one local page: WebKit's smallest cache model fits it, and its memory-pressure
// handler starts releasing caches well before the web process grows large.
constexpr unsigned kWebProcessMemoryLimitMb = 160;

WebKitWebContext* page_context() {
    WebKitMemoryPressureSettings* pressure = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(pressure, kWebProcessMemoryLimitMb);
    // The network process only ever serves this page's few requests.
    webkit_website_data_manager_set_memory_pressure_settings(pressure);
    auto* context = WEBKIT_WEB_CONTEXT(
        g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", pressure, nullptr));
    webkit_memory_pressure_settings_free(pressure);
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    return context;
}

struct Evaluation {
    std::function<void(std::optional<bool>)> done;
};

void evaluated(GObject* view, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Evaluation> evaluation(static_cast<Evaluation*>(data));
    GError* error = nullptr;
    JSCValue* value =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    std::optional<bool> answer;
    if (value != nullptr) {
        if (jsc_value_is_boolean(value)) answer = jsc_value_to_boolean(value);
        g_object_unref(value);
    }
    if (error != nullptr) g_error_free(error);
    if (evaluation->done) evaluation->done(answer);
}

// The context menu keeps the editing entries only: no reload, no navigation, no downloads.
bool editing_action(WebKitContextMenuAction action) {
    static constexpr std::array kKept = {
        WEBKIT_CONTEXT_MENU_ACTION_COPY,       WEBKIT_CONTEXT_MENU_ACTION_CUT,
        WEBKIT_CONTEXT_MENU_ACTION_PASTE,      WEBKIT_CONTEXT_MENU_ACTION_DELETE,
        WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
    };
    for (auto kept : kKept)
        if (action == kept) return true;
    return false;
}

// The window's colour until the page has painted: the toplevel, every container under the web
// view and the toplevel's X surface (shown before GTK draws its first frame) all take it, so
// no frame shows the theme's light background.
constexpr const char* kWindowName = "vexora-main";

void give_background(GtkWindow* window, const GdkRGBA& colour) {
    gtk_widget_set_name(GTK_WIDGET(window), kWindowName);
    const std::string css = fmt::format(
        "#{0}, #{0} * {{ background-color: rgb({1}, {2}, {3}); background-image: none; }}",
        kWindowName, static_cast<int>(colour.red * 255 + 0.5),
        static_cast<int>(colour.green * 255 + 0.5), static_cast<int>(colour.blue * 255 + 0.5));
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(GTK_WIDGET(window)),
                                              GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
    auto* kept = new GdkRGBA(colour);
    g_signal_connect_data(
        window, "realize", G_CALLBACK(+[](GtkWidget* widget, gpointer data) {
            // Deprecated for drawing, yet the only way to set what the X server shows first.
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            gdk_window_set_background_rgba(gtk_widget_get_window(widget),
                                           static_cast<const GdkRGBA*>(data));
            G_GNUC_END_IGNORE_DEPRECATIONS
        }),
        kept, +[](gpointer data, GClosure*) { delete static_cast<GdkRGBA*>(data); },
        G_CONNECT_DEFAULT);
}

}  // namespace

MainWindow::MainWindow(GApplication* app, const AppConfig& config, DataDirSource data_dir,
                       Handlers handlers, bool console_to_stdout)
    : label_(config.main_window.label), handlers_(std::move(handlers)), app_(app) {
    const WindowConfig& wc = config.main_window;
    WebKitWebContext* context = page_context();
    register_uri_schemes(context, config, std::move(data_dir));
    g_signal_connect(context, "download-started", G_CALLBACK(on_download), nullptr);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // Exactly the texts whose hashes the page's policy admits.
    for (const auto& source : config.page_scripts) {
        WebKitUserScript* script =
            webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, script);
        webkit_user_script_unref(script);
    }
    g_signal_connect(content, "script-message-received::vexora", G_CALLBACK(on_message), this);
    webkit_user_content_manager_register_script_message_handler(content, "vexora");

    // Clipboard writes are allowed to the page so that a copy finished after an awaited answer
    // (far from the click that asked for it) still lands.
    WebKitSettings* settings = webkit_settings_new_with_settings(
        "enable-developer-extras", FALSE, "javascript-can-open-windows-automatically", FALSE,
        "javascript-can-access-clipboard", TRUE, "enable-page-cache", FALSE,
        "enable-write-console-messages-to-stdout", console_to_stdout ? TRUE : FALSE, nullptr);
    const std::string policy = page_content_security_policy(config, wc.page);
    view_ = WEBKIT_WEB_VIEW(g_object_new(
        WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, "settings",
        settings, "default-content-security-policy", policy.c_str(), nullptr));
    g_object_unref(settings);
    g_object_unref(content);
    g_object_unref(context);  // the view holds it from here
    const GdkRGBA background{wc.background_rgb[0] / 255.0, wc.background_rgb[1] / 255.0,
                             wc.background_rgb[2] / 255.0, 1.0};
    webkit_web_view_set_background_color(view_, &background);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
    g_signal_connect(view_, "context-menu", G_CALLBACK(on_context_menu), nullptr);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_gone), nullptr);

    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    g_application_hold(app_);
    give_background(window_, background);
    gtk_window_set_title(window_, wc.title.c_str());
    gtk_window_set_default_size(window_, wc.width, wc.height);
    GdkGeometry hints{};
    hints.min_width = wc.min_width;
    hints.min_height = wc.min_height;
    gtk_window_set_geometry_hints(window_, nullptr, &hints, GDK_HINT_MIN_SIZE);
    gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
    gtk_window_set_decorated(window_, wc.decorations ? TRUE : FALSE);
    gtk_window_set_resizable(window_, wc.resizable ? TRUE : FALSE);
    // Without the system's frame, the window brings its own resize borders.
    if (wc.resizable && !wc.decorations) add_resize_edges(window_);
    if (GdkPixbuf* icon = load_app_icon(config.icon, 32)) {
        gtk_window_set_icon(window_, icon);
        g_object_unref(icon);
    }
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);

    webkit_web_view_load_uri(view_, page_url(wc.page).c_str());
    gtk_widget_show_all(GTK_WIDGET(window_));
}

void MainWindow::show_and_focus() {
    if (!exists()) return;
    gtk_widget_show(GTK_WIDGET(window_));
    gtk_window_deiconify(window_);
    gtk_window_present(window_);
}

void MainWindow::hide() {
    if (exists()) gtk_widget_hide(GTK_WIDGET(window_));
}

void MainWindow::request_close() {
    if (exists()) gtk_window_close(window_);
}

void MainWindow::evaluate(const std::string& script,
                          std::function<void(std::optional<bool>)> done) {
    if (!exists()) {
        if (done) done(std::nullopt);
        return;
    }
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, nullptr, evaluated,
                                        new Evaluation{std::move(done)});
}

gboolean MainWindow::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<MainWindow*>(data);
    if (self->hide_instead_ && self->hide_instead_()) {
        self->hide();
        return TRUE;
    }
    return FALSE;
}

void MainWindow::on_destroy(GtkWidget*, gpointer data) {
    auto* self = static_cast<MainWindow*>(data);
    self->window_ = nullptr;
    self->view_ = nullptr;
    g_application_release(self->app_);
}

void MainWindow::on_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                            gpointer data) {
    auto* self = static_cast<MainWindow*>(data);
    // Every frame that can post is our own origin: the navigation policy refuses all others and
    // the page's policy admits no foreign frame. The top frame is checked here at each message.
    const char* uri = self->view_ != nullptr ? webkit_web_view_get_uri(self->view_) : nullptr;
    if (uri == nullptr || !is_own_page(uri)) return;
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    std::string text;
    if (jsc_value_is_string(value)) {
        char* s = jsc_value_to_string(value);
        text = s;
        g_free(s);
    } else {
        char* json = jsc_value_to_json(value, 0);
        if (json == nullptr) return;
        text = json;
        g_free(json);
    }
    if (self->handlers_.message) self->handlers_.message(std::move(text));
}

gboolean MainWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                      WebKitPolicyDecisionType type, gpointer) {
    switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
            // In any frame: only our own pages. Outside links reach the system through the opener.
            WebKitNavigationAction* action =
                webkit_navigation_policy_decision_get_navigation_action(
                    WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            const char* uri =
                webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
            if (uri != nullptr && is_own_page(uri)) {
                webkit_policy_decision_use(decision);
            } else {
                webkit_policy_decision_ignore(decision);
            }
            return TRUE;
        }
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            webkit_policy_decision_ignore(decision);  // the application has one window
            return TRUE;
        default:
            return FALSE;
    }
}

void MainWindow::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<MainWindow*>(data);
    if (event == WEBKIT_LOAD_COMMITTED) ++self->generation_;
    if (event == WEBKIT_LOAD_FINISHED && self->handlers_.loaded) {
        const char* uri = webkit_web_view_get_uri(view);
        self->handlers_.loaded(uri != nullptr ? uri : "");
    }
}

gboolean MainWindow::on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                     WebKitHitTestResult*, gpointer) {
    GList* items = webkit_context_menu_get_items(menu);
    GList* drop = nullptr;
    for (GList* it = items; it != nullptr; it = it->next) {
        auto* item = static_cast<WebKitContextMenuItem*>(it->data);
        if (!editing_action(webkit_context_menu_item_get_stock_action(item)))
            drop = g_list_prepend(drop, item);
    }
    for (GList* it = drop; it != nullptr; it = it->next)
        webkit_context_menu_remove(menu, static_cast<WebKitContextMenuItem*>(it->data));
    g_list_free(drop);
    return webkit_context_menu_get_n_items(menu) == 0 ? TRUE : FALSE;  // TRUE: no menu at all
}

void MainWindow::on_download(WebKitWebContext*, WebKitDownload* download, gpointer) {
    // Files reach the user's folders through the launcher's commands, never as page downloads.
    webkit_download_cancel(download);
}

void MainWindow::on_web_process_gone(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                     gpointer) {
    // A crashed page would leave the window blank for the rest of the run: load it again.
    if (reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API) webkit_web_view_reload(view);
}

}  // namespace app::shell
