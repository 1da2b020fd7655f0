#pragma once
// The fixed description of the application that the shell is built from: identity, window
// `main`, what its page may load, and the tray. Built once before the shell, read-only after.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/embed/embedded_assets.hpp"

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
    // The scripts the shell places into window `main`'s page, in order, before the page's own.
    std::vector<std::string> page_scripts;
    // The embedded files; its global script hashes are those of `page_scripts`.
    frontend::AssetProvider assets;
    // The policy of every page of the embedded files, before any script hashes are added.
    std::string content_security_policy;
};

// The configuration of this build. Fails when the embedded front end lacks the window's page.
std::expected<AppConfig, std::string> generated_app_config();

// The policy sent with the embedded page at `page`: `script-src` admits the shell's own scripts
// and the page's inline ones by their hashes.
std::string page_content_security_policy(const AppConfig& config, std::string_view page);

}  // namespace app::shell
