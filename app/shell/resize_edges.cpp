#include "app/shell/resize_edges.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace app::shell {

namespace {

constexpr GdkWindowState kBorderless = static_cast<GdkWindowState>(
    GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_TILED);

// Four invisible input surfaces along the window's edges, above the web view: they take the
// pointer there and draw nothing, so the page reaches the very edge of the window.
struct Borders {
    std::array<GdkWindow*, 4> sides{};  // top, bottom, left, right
    bool hidden = false;
};

Borders* borders_of(GtkWidget* window) {
    return static_cast<Borders*>(g_object_get_data(G_OBJECT(window), "vexora-resize-borders"));
}

bool is_border(Borders* borders, GdkWindow* window) {
    return borders != nullptr &&
           std::find(borders->sides.begin(), borders->sides.end(), window) != borders->sides.end();
}

void place(GtkWidget* window) {
    Borders* borders = borders_of(window);
    if (borders == nullptr || borders->sides[0] == nullptr) return;
    const int w = gtk_widget_get_allocated_width(window),
              h = gtk_widget_get_allocated_height(window);
    const std::array<GdkRectangle, 4> areas{{{0, 0, w, kResizeBorder},
                                             {0, h - kResizeBorder, w, kResizeBorder},
                                             {0, 0, kResizeBorder, h},
                                             {w - kResizeBorder, 0, kResizeBorder, h}}};
    for (std::size_t i = 0; i < areas.size(); ++i) {
        GdkWindow* side = borders->sides[i];
        gdk_window_move_resize(side, areas[i].x, areas[i].y, areas[i].width, areas[i].height);
        if (borders->hidden) {
            gdk_window_hide(side);
        } else {
            gdk_window_show(side);
            gdk_window_raise(side);  // above the web view's own surface
        }
    }
}

void on_realize(GtkWidget* window, gpointer) {
    Borders* borders = borders_of(window);
    GdkWindowAttr attributes{};
    attributes.window_type = GDK_WINDOW_CHILD;
    attributes.wclass = GDK_INPUT_ONLY;
    attributes.width = attributes.height = 1;
    attributes.event_mask = GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_LEAVE_NOTIFY_MASK;
    for (GdkWindow*& side : borders->sides) {
        side = gdk_window_new(gtk_widget_get_window(window), &attributes, 0);
        gtk_widget_register_window(window, side);
    }
    place(window);
}

void on_unrealize(GtkWidget* window, gpointer) {
    Borders* borders = borders_of(window);
    for (GdkWindow*& side : borders->sides) {
        if (side == nullptr) continue;
        gtk_widget_unregister_window(window, side);
        gdk_window_destroy(side);
        side = nullptr;
    }
}

void on_allocate(GtkWidget* window, GdkRectangle*, gpointer) { place(window); }

gboolean on_mapped(GtkWidget* window, GdkEvent*, gpointer) {
    place(window);
    return FALSE;
}

// The edge under an event on one of the borders, from its place in the whole window.
std::optional<GdkWindowEdge> event_edge(GtkWidget* window, GdkWindow* event_window, double x_root,
                                        double y_root) {
    Borders* borders = borders_of(window);
    GdkWindow* surface = gtk_widget_get_window(window);
    if (!is_border(borders, event_window) || borders->hidden || surface == nullptr)
        return std::nullopt;
    int left = 0, top = 0;
    gdk_window_get_origin(surface, &left, &top);
    return resize_edge_at(x_root - left, y_root - top, gtk_widget_get_allocated_width(window),
                          gtk_widget_get_allocated_height(window));
}

gboolean on_motion(GtkWidget* window, GdkEventMotion* event, gpointer) {
    if (!is_border(borders_of(window), event->window)) return FALSE;
    auto edge = event_edge(window, event->window, event->x_root, event->y_root);
    GdkCursor* cursor =
        edge ? gdk_cursor_new_from_name(gtk_widget_get_display(window), resize_cursor_name(*edge))
             : nullptr;
    gdk_window_set_cursor(event->window, cursor);
    if (cursor != nullptr) g_object_unref(cursor);
    return TRUE;
}

gboolean on_press(GtkWidget* window, GdkEventButton* event, gpointer) {
    if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) return FALSE;
    auto edge = event_edge(window, event->window, event->x_root, event->y_root);
    if (!edge) return FALSE;
    gtk_window_begin_resize_drag(GTK_WINDOW(window), *edge, static_cast<gint>(event->button),
                                 static_cast<gint>(std::lround(event->x_root)),
                                 static_cast<gint>(std::lround(event->y_root)), event->time);
    return TRUE;
}

gboolean on_state(GtkWidget* window, GdkEventWindowState* event, gpointer) {
    if (Borders* borders = borders_of(window)) {
        borders->hidden = (event->new_window_state & kBorderless) != 0;
        place(window);
    }
    return FALSE;
}

}  // namespace

std::optional<GdkWindowEdge> resize_edge_at(double x, double y, int width, int height) {
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x >= width || y >= height)
        return std::nullopt;
    const bool left = x < kResizeBorder, right = x >= width - kResizeBorder;
    const bool top = y < kResizeBorder, bottom = y >= height - kResizeBorder;
    if (!left && !right && !top && !bottom) return std::nullopt;
    // Near a corner, on either of its edges, both ways.
    const bool near_left = x < kResizeCorner, near_right = x >= width - kResizeCorner;
    const bool near_top = y < kResizeCorner, near_bottom = y >= height - kResizeCorner;
    if ((top || left) && near_top && near_left) return GDK_WINDOW_EDGE_NORTH_WEST;
    if ((top || right) && near_top && near_right) return GDK_WINDOW_EDGE_NORTH_EAST;
    if ((bottom || left) && near_bottom && near_left) return GDK_WINDOW_EDGE_SOUTH_WEST;
    if ((bottom || right) && near_bottom && near_right) return GDK_WINDOW_EDGE_SOUTH_EAST;
    if (top) return GDK_WINDOW_EDGE_NORTH;
    if (bottom) return GDK_WINDOW_EDGE_SOUTH;
    return left ? GDK_WINDOW_EDGE_WEST : GDK_WINDOW_EDGE_EAST;
}

const char* resize_cursor_name(GdkWindowEdge edge) {
    switch (edge) {
        case GDK_WINDOW_EDGE_NORTH_WEST:
            return "nw-resize";
        case GDK_WINDOW_EDGE_NORTH:
            return "n-resize";
        case GDK_WINDOW_EDGE_NORTH_EAST:
            return "ne-resize";
        case GDK_WINDOW_EDGE_WEST:
            return "w-resize";
        case GDK_WINDOW_EDGE_EAST:
            return "e-resize";
        case GDK_WINDOW_EDGE_SOUTH_WEST:
            return "sw-resize";
        case GDK_WINDOW_EDGE_SOUTH:
            return "s-resize";
        case GDK_WINDOW_EDGE_SOUTH_EAST:
            return "se-resize";
    }
    return "default";
}

void add_resize_edges(GtkWindow* window) {
    GtkWidget* widget = GTK_WIDGET(window);
    g_object_set_data_full(G_OBJECT(widget), "vexora-resize-borders", new Borders,
                           [](gpointer data) { delete static_cast<Borders*>(data); });
    gtk_widget_add_events(widget, GDK_STRUCTURE_MASK);
    g_signal_connect_after(widget, "realize", G_CALLBACK(on_realize), nullptr);
    g_signal_connect(widget, "unrealize", G_CALLBACK(on_unrealize), nullptr);
    g_signal_connect_after(widget, "size-allocate", G_CALLBACK(on_allocate), nullptr);
    g_signal_connect_after(widget, "map-event", G_CALLBACK(on_mapped), nullptr);
    g_signal_connect(widget, "motion-notify-event", G_CALLBACK(on_motion), nullptr);
    g_signal_connect(widget, "button-press-event", G_CALLBACK(on_press), nullptr);
    g_signal_connect(widget, "window-state-event", G_CALLBACK(on_state), nullptr);
}

}  // namespace app::shell
