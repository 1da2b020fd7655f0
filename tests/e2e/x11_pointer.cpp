// The mouse and eyes of the window test, on the virtual display (mouse through XTest):
//   x11_pointer geometry TITLE        prints "X Y WIDTH HEIGHT" of the top-level window so named
//   x11_pointer drag X1 Y1 X2 Y2      presses the left button at (X1, Y1), moves to (X2, Y2) in
//                                     small steps and releases it there (screen coordinates)
//   x11_pointer frames TITLE N MS     waits (up to 180 s) until the window so named is mapped,
//                                     then reads its pixels off the screen N times, MS apart,
//                                     the first read at once; prints one line per frame:
//                                     "ELAPSED_MS RRGGBB SHARE", the frame's most common colour
//                                     and its share of the pixels (0 to 1)
//   x11_pointer startup-id TITLE      prints the launch id (_NET_STARTUP_ID) that the window so
//                                     named last answered, read off its client leader; an empty
//                                     line when it has none
// Exits 1 with a message when the display, the extension or the window is not there.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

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

// The viewable window so named, or 0 once that is said on standard error.
Window named_window(Display* display, const char* title) {
    Window window = find(display, DefaultRootWindow(display), title);
    if (window == 0) std::fprintf(stderr, "no window named \"%s\"\n", title);
    return window;
}

int geometry(Display* display, const char* title) {
    Window window = named_window(display, title);
    if (window == 0) return 1;
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    std::printf("%d %d %d %d\n", x, y, attributes.width, attributes.height);
    return 0;
}

// The most common colour of a frame and its share, read on a grid of every other pixel.
struct Frame {
    unsigned long colour = 0;
    double share = 0;
};

unsigned channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0) ++shift;
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long top = mask >> shift;
    return static_cast<unsigned>(value * 255 / top);
}

bool read_frame(Display* display, int x, int y, int width, int height, Frame& frame) {
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    std::unordered_map<unsigned long, long> counts;
    long pixels = 0;
    for (int row = 0; row < height; row += 2)
        for (int column = 0; column < width; column += 2) {
            const unsigned long pixel = XGetPixel(image, column, row);
            const unsigned long rgb = (channel(pixel, image->red_mask) << 16) |
                                      (channel(pixel, image->green_mask) << 8) |
                                      channel(pixel, image->blue_mask);
            ++counts[rgb];
            ++pixels;
        }
    XDestroyImage(image);
    long best = 0;
    for (const auto& [rgb, count] : counts)
        if (count > best) {
            best = count;
            frame.colour = rgb;
        }
    frame.share = pixels > 0 ? static_cast<double>(best) / static_cast<double>(pixels) : 0;
    return true;
}

// A window that disappears between the look-up and the read must not end the program.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

int frames(Display* display, const char* title, int count, int interval_ms) {
    XSetErrorHandler(ignore_errors);
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(180);
    Window window = 0;
    while ((window = find(display, DefaultRootWindow(display), title)) == 0) {
        if (Clock::now() > deadline) {
            std::fprintf(stderr, "no window named \"%s\" was mapped\n", title);
            return 1;
        }
        usleep(2'000);
    }
    const auto mapped = Clock::now();
    for (int taken = 0; taken < count; ++taken) {
        XWindowAttributes attributes;
        int x = 0, y = 0;
        Window child = 0;
        Frame frame;
        if (XGetWindowAttributes(display, window, &attributes) == 0 ||
            XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y,
                                  &child) == 0 ||
            !read_frame(display, x, y, attributes.width, attributes.height, frame)) {
            std::fprintf(stderr, "the window could not be read\n");
            return 1;
        }
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - mapped).count();
        std::printf("%lld %06lx %.3f\n", static_cast<long long>(elapsed), frame.colour,
                    frame.share);
        std::fflush(stdout);
        usleep(static_cast<useconds_t>(interval_ms) * 1000);
    }
    return 0;
}

void move(Display* display, int x, int y) {
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XFlush(display);
    usleep(20'000);
}

// A window's property of 8-bit items as text; empty when it is not set.
std::string text_property(Display* display, Window window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False,
                           AnyPropertyType, &type, &format, &items, &after, &data) == Success &&
        data != nullptr && format == 8)
        text.assign(reinterpret_cast<const char*>(data), items);
    if (data != nullptr) XFree(data);
    return text;
}

int startup_id(Display* display, const char* title) {
    Window window = named_window(display, title);
    if (window == 0) return 1;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    Window leader = window;
    if (XGetWindowProperty(display, window, XInternAtom(display, "WM_CLIENT_LEADER", False), 0, 1,
                           False, XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
        data != nullptr && format == 32 && items == 1)
        leader = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    if (data != nullptr) XFree(data);
    std::printf("%s\n", text_property(display, leader, "_NET_STARTUP_ID").c_str());
    return 0;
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
    } else if (argc == 5 && std::string(argv[1]) == "frames") {
        rc = frames(display, argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    } else if (argc == 3 && std::string(argv[1]) == "startup-id") {
        rc = startup_id(display, argv[2]);
    } else {
        std::fprintf(stderr,
                     "usage: x11_pointer geometry TITLE | drag X1 Y1 X2 Y2 | frames TITLE N MS | "
                     "startup-id TITLE\n");
    }
    XCloseDisplay(display);
    return rc;
}
