// When a window's first screen is up: samples the X screen every 20 ms for SECONDS, then prints
// the time (from its own start, in seconds) of the first sample from which every later sample
// looks like the last one: at least 98 % of 10x10-pixel cells within a small brightness step.
// The tolerance lets a blinking caret or a spinner pass; a page still filling in does not.
// Start it right before the program to time.   Usage: screen_settle SECONDS
// With SCREEN_SETTLE_TRACE set, every fifth sample's count of cells unlike the last goes to
// standard error, to see how a screen came up.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kCell = 10, kStepMs = 20 };

static double now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

static int looks_alike(const uint8_t* a, const uint8_t* b, size_t cells) {
    size_t differ = 0;
    for (size_t i = 0; i < cells; ++i)
        if (abs((int)a[i] - (int)b[i]) > 6) ++differ;
    return differ * 50 <= cells;  // at most 2 %
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: screen_settle SECONDS\n");
        return 2;
    }
    const double start = now();
    const double seconds = atof(argv[1]);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "screen_settle: no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    const int cols = attributes.width / kCell, rows = attributes.height / kCell;
    const size_t cells = (size_t)cols * (size_t)rows;
    const size_t most = (size_t)(seconds * 1000 / kStepMs) + 2;
    uint8_t* samples = malloc(most * cells);
    double* times = malloc(most * sizeof(double));
    uint64_t* sums = malloc(cells * sizeof(uint64_t));
    size_t taken = 0;
    while (taken < most && now() - start < seconds) {
        XImage* image = XGetImage(display, root, 0, 0, (unsigned)(cols * kCell), (unsigned)(rows * kCell), AllPlanes,
                                  ZPixmap);
        times[taken] = now() - start;
        memset(sums, 0, cells * sizeof(uint64_t));
        for (int y = 0; y < rows * kCell; ++y)
            for (int x = 0; x < cols * kCell; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                // Luma from the 8-bit channels of a 24-bit visual.
                const unsigned luma = (((p >> 16) & 0xff) * 3 + ((p >> 8) & 0xff) * 6 + (p & 0xff)) / 10;
                sums[(size_t)(y / kCell) * (size_t)cols + (size_t)(x / kCell)] += luma;
            }
        XDestroyImage(image);
        uint8_t* sample = samples + taken * cells;
        for (size_t i = 0; i < cells; ++i) sample[i] = (uint8_t)(sums[i] / (kCell * kCell));
        ++taken;
        const double next = start + (double)taken * kStepMs / 1000.0;
        const double wait = next - now();
        if (wait > 0) {
            struct timespec ts = {(time_t)wait, (long)((wait - (double)(time_t)wait) * 1e9)};
            nanosleep(&ts, NULL);
        }
    }
    if (taken == 0) return 1;
    const uint8_t* last = samples + (taken - 1) * cells;
    size_t first = taken - 1;
    while (first > 0 && looks_alike(samples + (first - 1) * cells, last, cells)) --first;
    if (getenv("SCREEN_SETTLE_TRACE"))
        for (size_t i = 0; i < taken; i += 5) {
            size_t differ = 0;
            for (size_t c = 0; c < cells; ++c)
                if (abs((int)samples[i * cells + c] - (int)last[c]) > 6) ++differ;
            fprintf(stderr, "%.2f %zu\n", times[i], differ);
        }
    printf("%.2f\n", times[first]);
    return 0;
}
