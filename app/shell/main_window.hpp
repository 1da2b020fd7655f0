#pragma once
// Window `main`: the application's one window, a web view showing the embedded front end. It
// loads only our own pages, takes messages only from them, and may be hidden to the tray
// instead of closing.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/shell/app_config.hpp"
#include "app/shell/uri_schemes.hpp"

namespace app::shell {

class MainWindow {
public:
    struct Handlers {
        std::function<void(std::string json)> message;       // posted by our own page, as JSON text
        std::function<void(const std::string& uri)> loaded;  // a page finished loading
    };

    // The application is held while the window exists: it runs until the window is destroyed.
    MainWindow(GApplication* app, const AppConfig& config, DataDirSource data_dir,
               Handlers handlers, bool console_to_stdout);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // False once the window has been destroyed; every operation then does nothing.
    bool exists() const { return window_ != nullptr; }
    GtkWindow* gtk_window() const { return window_; }
    const std::string& label() const { return label_; }

    // Shows the window, restores it when minimised and gives it the focus.
    void show_and_focus();
    void hide();
    // Closes as the close button does: through the close handler.
    void request_close();

    // Asked at every close request; true keeps the window open and hides it instead.
    void set_close_handler(std::function<bool()> hide_instead) {
        hide_instead_ = std::move(hide_instead);
    }

    // Counts the pages loaded so far: an answer meant for an earlier page is dropped.
    std::uint64_t page_generation() const { return generation_; }

    // Runs a script in the page; `done` gets its value when that is a boolean.
    void evaluate(const std::string& script, std::function<void(std::optional<bool>)> done);

private:
    static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
    static void on_destroy(GtkWidget*, gpointer self);
    static void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                           gpointer self);
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision*,
                                     WebKitPolicyDecisionType, gpointer);
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                    WebKitHitTestResult*, gpointer);
    static void on_download(WebKitWebContext*, WebKitDownload* download, gpointer);
    static void on_web_process_gone(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                    gpointer);

    std::string label_;
    Handlers handlers_;
    std::function<bool()> hide_instead_;
    GApplication* app_ = nullptr;
    GtkWindow* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    std::uint64_t generation_ = 0;
};

}  // namespace app::shell
