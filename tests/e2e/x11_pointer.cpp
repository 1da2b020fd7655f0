// The mouse of the window test, on the virtual display through the XTest extension:
//   x11_pointer geometry TITLE        prints "X Y WIDTH HEIGHT" of the top-level window so named
//   x11_pointer drag X1 Y1 X2 Y2      presses the left button at (X1, Y1), moves to (X2, Y2) in
//                                     small steps and releases it there (screen coordinates)
// Exits 1 with a message when the display, the extension or the window is not there.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool named(Display* display, Window window, const char* title) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
    const bool same = std::strcmp(name, title) == 0;
    XFree(name);
    return same;
}

// The viewable window of that title, searched from the root down.
Window find(Display* display, Window under, const char* title) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable && named(display, children[i], title))
            found = children[i];
        else
            found = find(display, children[i], title);
    }
    if (children != nullptr) XFree(children);
    return found;
}

int geometry(Display* display, const char* title) {
    Window window = find(display, DefaultRootWindow(display), title);
    if (window == 0) {
        std::fprintf(stderr, "no window named \"%s\"\n", title);
        return 1;
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    std::printf("%d %d %d %d\n", x, y, attributes.width, attributes.height);
    return 0;
}

void move(Display* display, int x, int y) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XFlush(display);
    usleep(20'000);
}

int drag(Display* display, int x1, int y1, int x2, int y2) {
    int events = 0, errors = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &events, &errors, &major, &minor)) {
        std::fprintf(stderr, "the display has no XTest extension\n");
        return 1;
    }
    move(display, x1, y1);
    usleep(200'000);  // the window sets its cursor and sees the pointer over its border
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);
    usleep(100'000);
    constexpr int kSteps = 20;
    for (int step = 1; step <= kSteps; ++step)
        move(display, x1 + (x2 - x1) * step / kSteps, y1 + (y2 - y1) * step / kSteps);
    usleep(100'000);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    usleep(100'000);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    int rc = 2;
    if (argc == 3 && std::string(argv[1]) == "geometry") {
        rc = geometry(display, argv[2]);
    } else if (argc == 6 && std::string(argv[1]) == "drag") {
        rc = drag(display, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                  std::atoi(argv[5]));
    } else {
        std::fprintf(stderr, "usage: x11_pointer geometry TITLE | drag X1 Y1 X2 Y2\n");
    }
    XCloseDisplay(display);
    return rc;
}
