/*
 * Shows an icon in the system tray with entries to show, hide and quit, and passes the id of the
 * chosen entry to the handler given at creation. Tray::create puts the handler, indicator and menu
 * in one heap record, whose address the menu signals carry. Moving a Tray hands over that record
 * without relocating it, and the destructor of the last holder frees it. GTK must be initialised
 * before create is called.
 */
#include "app/shell/tray.hpp"

#include <libayatana-appindicator/app-indicator.h>

#include "app/shell/app_icon.hpp"
#include "platform/path_text.hpp"

namespace app::shell {

struct Tray::Parts {
    TrayMenuHandler on_item;
    AppIndicator* indicator = nullptr;
    GtkWidget* menu = nullptr;
};

namespace {

constexpr char kItemId[] = "vexora-tray-item";

// Runs when an entry is activated; without an id or a handler it does nothing.
void on_activate(GtkMenuItem* item, gpointer data) {
    auto* parts = static_cast<Tray::Parts*>(data);
    const auto* id = static_cast<const char*>(g_object_get_data(G_OBJECT(item), kItemId));
    if (id != nullptr && parts->on_item) parts->on_item(id);
}

// The item keeps only the id pointer, not a copy, so the id must outlive the item; the callers
// pass string literals. The menu owns the returned item.
GtkWidget* add_item(GtkWidget* menu, const std::string& text, const char* id, Tray::Parts* parts) {
    GtkWidget* item = gtk_menu_item_new_with_label(text.c_str());
    g_object_set_data(G_OBJECT(item), kItemId, const_cast<char*>(id));
    g_signal_connect(item, "activate", G_CALLBACK(on_activate), parts);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    return item;
}

}  // namespace

std::expected<Tray, std::string> Tray::create(const AppConfig& config, TrayMenuHandler on_item) {
    auto* parts = new Parts{std::move(on_item)};
    // The picture goes by its full path: giving the indicator a theme folder of its own crashes
    // its fallback icon (it reads past the end of the theme's search path). Without a picture
    // of its own the icon is a generic one; the tray still works.
    auto picture = write_tray_icon(config.icon, "vexora-" + config.tray.id);
    // If the picture could not be written, a stock icon name takes the place of the path.
    const std::string icon =
        picture ? platform::path_text(*picture) : std::string("application-x-executable");
    parts->indicator = app_indicator_new(("vexora-" + config.tray.id).c_str(), icon.c_str(),
                                         APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
    // Nothing but the record exists yet, so deleting it is all the cleanup needed.
    if (parts->indicator == nullptr) {
        delete parts;
        return std::unexpected(std::string("tray: the tray icon could not be created"));
    }
    app_indicator_set_title(parts->indicator, config.tray.tooltip.c_str());

    parts->menu = gtk_menu_new();
    // Takes a reference of our own, the one ~Tray later drops.
    g_object_ref_sink(parts->menu);
    GtkWidget* show = add_item(parts->menu, config.tray.show_text, "tray-show", parts);
    add_item(parts->menu, config.tray.hide_text, "tray-hide", parts);
    gtk_menu_shell_append(GTK_MENU_SHELL(parts->menu), gtk_separator_menu_item_new());
    add_item(parts->menu, config.tray.quit_text, "tray-quit", parts);
    // GTK 3 menu items start hidden, so without this the menu would have no visible entries.
    gtk_widget_show_all(parts->menu);
    app_indicator_set_menu(parts->indicator, GTK_MENU(parts->menu));
    // A secondary click, usually the middle button, acts like the show entry and so reaches the
    // handler as tray-show.
    app_indicator_set_secondary_activate_target(parts->indicator, show);
    // A new indicator starts passive, which means hidden, until it is made active.
    app_indicator_set_status(parts->indicator, APP_INDICATOR_STATUS_ACTIVE);
    return Tray(parts);
}

// The source is emptied so that only one destructor frees the record.
Tray::Tray(Tray&& other) noexcept : parts_(other.parts_) { other.parts_ = nullptr; }

// The record goes last, because the menu's signals point to it for as long as the menu lives.
Tray::~Tray() {
    if (parts_ == nullptr) return;
    if (parts_->indicator != nullptr) {
        app_indicator_set_status(parts_->indicator, APP_INDICATOR_STATUS_PASSIVE);
        g_object_unref(parts_->indicator);
    }
    if (parts_->menu != nullptr) g_object_unref(parts_->menu);
    delete parts_;
}

}  // namespace app::shell
