#include "app/shell/login_window.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/shell/login_page_script.hpp"
#include "platform/file_names.hpp"
#include "platform/path_text.hpp"

namespace app::shell {

namespace {

constexpr char kTitle[] = "Sign in to Microsoft";
constexpr int kWidth = 480;
constexpr int kHeight = 720;
constexpr int kMinWidth = 380;
constexpr int kMinHeight = 560;
// Clearing is an exchange with WebKit's network process; one that never answers must not hold
// the main thread for good.
constexpr auto kClearTimeout = std::chrono::seconds(60);

// The folder holds the Microsoft login cookies: only its owner may enter it, also when an
// earlier run made it wider. A failure is left to WebKit, which makes the folder itself.
void make_private_folder(const std::filesystem::path& dir) {
    std::error_code ignored;
    std::filesystem::create_directories(dir.parent_path(), ignored);
    if (auto made = platform::make_folder(dir, 0700);
        !made && made.error() != std::errc::file_exists)
        return;
    (void)platform::set_permissions(dir, 0700);
}

struct Clearing {
    bool done = false;
    bool timed_out = false;
    std::string error;
};

void cleared(GObject* manager, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<Clearing>> state(static_cast<std::shared_ptr<Clearing>*>(data));
    GError* error = nullptr;
    if (!webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(manager), result,
                                                  &error)) {
        (*state)->error =
            error != nullptr ? error->message : "the web view's data could not be cleared";
    }
    if (error != nullptr) g_error_free(error);
    (*state)->done = true;
}

gboolean clear_timed_out(gpointer data) {
    (*static_cast<std::shared_ptr<Clearing>*>(data))->timed_out = true;
    return G_SOURCE_REMOVE;
}

void release_clearing(gpointer data) { delete static_cast<std::shared_ptr<Clearing>*>(data); }

}  // namespace

GtkLoginWindow::GtkLoginWindow(std::string app_name) : app_name_(std::move(app_name)) {}

GtkLoginWindow::~GtkLoginWindow() {
    for (GtkWidget* window : std::vector<GtkWidget*>(alive_)) {
        g_signal_handlers_disconnect_by_data(window, this);
        gtk_widget_destroy(window);
    }
    if (context_ != nullptr) g_object_unref(context_);
}

WebKitWebContext* GtkLoginWindow::context() {
    if (context_ != nullptr) return context_;
    // Without a web-data folder, WebKit's own default location serves, with the cookies in memory.
    auto dir = ms_login_data_dir();
    WebKitWebsiteDataManager* manager = nullptr;
    if (dir) {
        make_private_folder(*dir);
        manager = webkit_website_data_manager_new(
            "base-data-directory", platform::path_text(*dir).c_str(), "base-cache-directory",
            platform::path_text(*dir).c_str(), nullptr);
        webkit_cookie_manager_set_persistent_storage(
            webkit_website_data_manager_get_cookie_manager(manager),
            platform::path_text(*dir / "cookies.sqlite").c_str(),
            WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    } else {
        manager = webkit_website_data_manager_new(nullptr);
    }
    context_ = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    return context_;
}

void GtkLoginWindow::open(const std::string& verification_uri, const std::string& user_code) {
    close();
    if (!g_uri_is_valid(verification_uri.c_str(), G_URI_FLAGS_PARSE_RELAXED, nullptr)) return;

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    std::string source = login_page_script(clean_user_code(user_code), app_name_);
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context(),
                                              "user-content-manager", content, nullptr));
    g_object_unref(content);

    // Not one of the application's windows: an open sign-in keeps no quit from happening.
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    window_ = GTK_WINDOW(window);
    alive_.push_back(window);
    gtk_widget_set_name(window, kLoginWindowLabel.data());
    gtk_window_set_role(window_, kLoginWindowLabel.data());
    gtk_window_set_title(window_, kTitle);
    gtk_window_set_default_size(window_, kWidth, kHeight);
    GdkGeometry hints{};
    hints.min_width = kMinWidth;
    hints.min_height = kMinHeight;
    gtk_window_set_geometry_hints(window_, nullptr, &hints, GDK_HINT_MIN_SIZE);
    gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), this);

    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), verification_uri.c_str());
    gtk_widget_show_all(window);
}

void GtkLoginWindow::close() {
    if (window_ == nullptr) return;
    gtk_window_close(window_);
    window_ = nullptr;  // closing now; a later open is a new window
}

std::optional<std::expected<void, std::string>> GtkLoginWindow::clear_open_window_data() {
    if (context_ == nullptr) return std::nullopt;
    WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(context_);
    g_object_ref(manager);
    auto state = std::make_shared<Clearing>();
    webkit_website_data_manager_clear(manager, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr, cleared,
                                      new std::shared_ptr<Clearing>(state));
    // The command waits for its answer on the main thread, which has to run for WebKit's reply.
    guint timer = g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(kClearTimeout / std::chrono::milliseconds(1)),
        clear_timed_out, new std::shared_ptr<Clearing>(state), release_clearing);
    while (!state->done && !state->timed_out) g_main_context_iteration(nullptr, TRUE);
    if (!state->timed_out) g_source_remove(timer);
    g_object_unref(manager);
    if (!state->done)
        return std::unexpected(std::string("clearing the sign-in window's data timed out"));
    if (!state->error.empty()) return std::unexpected(state->error);
    return std::expected<void, std::string>{};
}

void GtkLoginWindow::on_destroy(GtkWidget* widget, gpointer data) {
    auto* self = static_cast<GtkLoginWindow*>(data);
    if (GTK_WIDGET(self->window_) == widget) self->window_ = nullptr;
    std::erase(self->alive_, widget);
    if (self->alive_.empty() && self->context_ != nullptr) {
        g_object_unref(self->context_);
        self->context_ = nullptr;
    }
}

}  // namespace app::shell
