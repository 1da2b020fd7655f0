#pragma once
// The tray icon with its menu: "Open VEXORANE", "Hide to tray", a separator, "Quit". The tray
// host opens the menu on a click; a middle click shows the window at once.

#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "app/shell/app_config.hpp"

namespace app::shell {

// The menu items' ids: tray-show, tray-hide and tray-quit.
using TrayMenuHandler = std::function<void(std::string_view item_id)>;

class Tray {
public:
    // Fails with the shell's error when the icon or its menu cannot be made.
    static std::expected<Tray, std::string> create(const AppConfig& config,
                                                   TrayMenuHandler on_item);

    Tray(Tray&&) noexcept;
    Tray& operator=(Tray&&) = delete;
    Tray(const Tray&) = delete;
    ~Tray();

    struct Parts;  // the icon, its menu and the handler, kept where GTK's callbacks find them

private:
    explicit Tray(Parts* parts) : parts_(parts) {}
    Parts* parts_;
};

}  // namespace app::shell
