// The floor for the window benchmark: one GTK 3 window holding one WebKitGTK view that shows a
// plain page, with the web view's settings left at their defaults (compositing included), the
// same window size as the launcher's, and nothing else.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static const char page[] =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>Bare</title>"
    "<style>body{margin:0;padding:48px;font-family:sans-serif;background:#16181d;color:#e8e8ea}"
    "</style></head><body><h1>A plain page</h1><p>One web view in one window, as the floor of "
    "what a launcher window can cost.</p></body></html>";

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1200, 780);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    GtkWidget* view = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window), view);
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page, "about:blank");
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
