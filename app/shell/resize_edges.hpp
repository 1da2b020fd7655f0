#pragma once
// The resize borders of a window without a system frame: a few pixels along each edge, and a
// longer stretch at each corner, show the matching cursor and start GTK's resize drag (the
// window manager's, or GDK's own where there is none). A maximised, full-screen or tiled window
// has no borders.

#include <gtk/gtk.h>

#include <optional>

namespace app::shell {

// Pixels of the window's edge that resize it.
constexpr int kResizeBorder = 4;
// Pixels along an edge, from a corner, that resize both ways.
constexpr int kResizeCorner = 16;

// The edge or corner under a point of a window of that size (window coordinates), or none
// inside the borders.
std::optional<GdkWindowEdge> resize_edge_at(double x, double y, int width, int height);
// The cursor name of an edge ("nw-resize", "n-resize", …).
const char* resize_cursor_name(GdkWindowEdge edge);

// Gives the window its borders: input only, so the page shows to the window's very edge.
void add_resize_edges(GtkWindow* window);

}  // namespace app::shell
