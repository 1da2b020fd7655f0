// Key strokes into a window on the virtual display, through XTest: puts the pointer on the
// window of that title (in its title bar's middle, where hovering changes nothing) and gives it
// the focus, then presses each key in turn, 80 ms apart.
// A key is an X keysym name with optional modifiers before it, joined by "+":
// "ctrl+k", "slash", "g", "space", "Return". Exits 1 when the window or a key is not there.
//   Usage: window_keys TITLE KEY...
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int named(Display* display, Window window, const char* title) {
    char* name = NULL;
    if (XFetchName(display, window, &name) == 0 || name == NULL) return 0;
    const int same = strcmp(name, title) == 0;
    XFree(name);
    return same;
}

// The viewable window of that title, searched from the root down.
static Window find(Display* display, Window under, const char* title) {
    Window root = 0, parent = 0, *children = NULL, found = 0;
    unsigned int count = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count) == 0) return 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable && named(display, children[i], title))
            found = children[i];
        else
            found = find(display, children[i], title);
    }
    if (children != NULL) XFree(children);
    return found;
}

static KeyCode code_of(Display* display, const char* name) {
    const KeySym sym = XStringToKeysym(name);
    return sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
}

// Presses the stroke's modifiers, then its key, and lets go of them in reverse.
static int stroke(Display* display, const char* keys) {
    char copy[128];
    snprintf(copy, sizeof copy, "%s", keys);
    KeyCode held[8];
    int count = 0;
    for (char* part = strtok(copy, "+"); part != NULL && count < 8; part = strtok(NULL, "+")) {
        const char* name = strcmp(part, "ctrl") == 0    ? "Control_L"
                           : strcmp(part, "shift") == 0 ? "Shift_L"
                                                        : part;
        held[count] = code_of(display, name);
        if (held[count] == 0) {
            fprintf(stderr, "window_keys: no key \"%s\"\n", part);
            return 0;
        }
        ++count;
    }
    for (int i = 0; i < count; ++i) XTestFakeKeyEvent(display, held[i], True, CurrentTime);
    for (int i = count - 1; i >= 0; --i) XTestFakeKeyEvent(display, held[i], False, CurrentTime);
    XSync(display, False);
    return 1;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: window_keys TITLE KEY...\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    int events = 0, errors = 0, major = 0, minor = 0;
    if (display == NULL || !XTestQueryExtension(display, &events, &errors, &major, &minor)) {
        fprintf(stderr, "window_keys: no X display with XTest\n");
        return 1;
    }
    const Window window = find(display, DefaultRootWindow(display), argv[1]);
    if (window == 0) {
        fprintf(stderr, "window_keys: no window named \"%s\"\n", argv[1]);
        return 1;
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, attributes.root, attributes.width / 2, 12, &x, &y,
                          &child);
    // Without a window manager the focus follows the pointer; with one, it is asked for.
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    for (int i = 2; i < argc; ++i) {
        usleep(80 * 1000);
        if (!stroke(display, argv[i])) return 1;
    }
    XCloseDisplay(display);
    return 0;
}
