#include "app/shell/desktop_application.hpp"

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

namespace app::shell {

namespace {

// The platform-data key the desktop's launch id travels under, as GTK's own applications use it.
constexpr char kStartupIdKey[] = "desktop-startup-id";

struct DesktopApplication {
    GApplication parent;
};

struct DesktopApplicationClass {
    GApplicationClass parent_class;
};

G_DEFINE_TYPE(DesktopApplication, desktop_application, G_TYPE_APPLICATION)

// The id the desktop gave this start. The display, once open, has taken it out of the
// environment (so that child processes do not inherit it) and keeps it.
const char* own_startup_id() {
    if (const char* id = g_getenv("DESKTOP_STARTUP_ID"); id != nullptr && *id != '\0') return id;
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gdk_display_get_default();
    if (display != nullptr && GDK_IS_X11_DISPLAY(display))
        return gdk_x11_display_get_startup_notification_id(display);
#endif
    return nullptr;
}

// In the second start: the id its launcher gave it goes along with the forwarded call.
void add_platform_data(GApplication* application, GVariantBuilder* builder) {
    G_APPLICATION_CLASS(desktop_application_parent_class)->add_platform_data(application, builder);
    const char* id = own_startup_id();
    if (id != nullptr && *id != '\0' && g_utf8_validate(id, -1, nullptr))
        g_variant_builder_add(builder, "{sv}", kStartupIdKey, g_variant_new_string(id));
}

// In the running copy, before the call is handled: the window it presents is then the answer to
// that launch, so the window manager raises it instead of only marking it.
void before_emit(GApplication* application, GVariant* platform_data) {
    const char* id = nullptr;
    g_variant_lookup(platform_data, kStartupIdKey, "&s", &id);
    GdkDisplay* display = gdk_display_get_default();
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_DISPLAY(display)) gdk_x11_display_set_startup_notification_id(display, id);
#endif
#ifdef GDK_WINDOWING_WAYLAND
    if (GDK_IS_WAYLAND_DISPLAY(display))
        gdk_wayland_display_set_startup_notification_id(display, id);
#endif
    G_APPLICATION_CLASS(desktop_application_parent_class)->before_emit(application, platform_data);
}

// The launch is answered: the desktop stops showing it as starting.
void after_emit(GApplication* application, GVariant* platform_data) {
    gdk_notify_startup_complete();
    G_APPLICATION_CLASS(desktop_application_parent_class)->after_emit(application, platform_data);
}

void desktop_application_init(DesktopApplication*) {}

void desktop_application_class_init(DesktopApplicationClass* type) {
    GApplicationClass* base = G_APPLICATION_CLASS(type);
    base->add_platform_data = add_platform_data;
    base->before_emit = before_emit;
    base->after_emit = after_emit;
}

}  // namespace

GApplication* new_desktop_application(const char* id) {
    return G_APPLICATION(g_object_new(desktop_application_get_type(), "application-id", id, "flags",
                                      G_APPLICATION_DEFAULT_FLAGS, nullptr));
}

}  // namespace app::shell
