#pragma once
// The sign-in window "ms-login" on GTK: a second top-level window, apart from the application's
// windows, whose WebKit view has a web context of its own. Its website data (the Microsoft login
// cookies included) lives in the web-data folder, its content manager holds only the page
// script, and it has no message handler, none of the launcher's URI schemes and no page
// services: the pages it shows are outside ones, which must never reach the launcher.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "app/frame/login_window.hpp"

namespace app::shell {

class GtkLoginWindow final : public LoginWindow {
public:
    // `app_name`: the name the Microsoft pages show for the OAuth application; empty replaces
    // nothing.
    explicit GtkLoginWindow(std::string app_name);
    GtkLoginWindow(const GtkLoginWindow&) = delete;
    GtkLoginWindow& operator=(const GtkLoginWindow&) = delete;
    ~GtkLoginWindow() override;

    void open(const std::string& verification_uri, const std::string& user_code) override;
    void close() override;
    // Also while a replaced window is still closing: its web view still holds the folder.
    std::optional<std::expected<void, std::string>> clear_open_window_data() override;

    // The window now open, for tests; null when none is.
    GtkWindow* gtk_window() const { return window_; }

private:
    static void on_destroy(GtkWidget* widget, gpointer self);
    WebKitWebContext* context();

    std::string app_name_;
    GtkWindow* window_ = nullptr;  // the open one
    // Every window not yet destroyed, a closing one included. They share one web context, made
    // for the first and dropped with the last, so that nothing holds the folder open between
    // sign-ins.
    std::vector<GtkWidget*> alive_;
    WebKitWebContext* context_ = nullptr;
};

}  // namespace app::shell
