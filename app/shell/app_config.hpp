#pragma once
// The fixed description of the application that the shell is built from: identity, window
// `main`, what its page may load, and the tray. Built once before the shell, read-only after.

#include <expected>
#include <string>

namespace app::shell {

struct WindowConfig {
    std::string label;
    std::string page;  // path of the page among the embedded files
    std::string title;
    int width = 0;
    int height = 0;
    int min_width = 0;
    int min_height = 0;
    bool decorations = true;
    bool resizable = true;
    // Shown until the page has painted; the page's own dark background.
    unsigned char background_rgb[3] = {0, 0, 0};
};

struct TrayConfig {
    std::string id;
    std::string tooltip;
    std::string show_text;
    std::string hide_text;
    std::string quit_text;
};

struct AppConfig {
    std::string product_name;
    std::string version;
    std::string identifier;  // reverse-domain form; the single-instance name on the session bus
    std::string link_scheme;
    // The product logo among the embedded files, for the window and the tray; a build without
    // the front end has none, and the icons fall back to the desktop's generic ones.
    std::string icon;
    WindowConfig main_window;
    TrayConfig tray;
    // Sent with every page of the embedded files and applied to the web view as its policy.
    std::string content_security_policy;
};

// The configuration of this build. Fails when the embedded front end lacks the window's page.
std::expected<AppConfig, std::string> generated_app_config();

}  // namespace app::shell
