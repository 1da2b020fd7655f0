/*
 * Checks how a pointer position in a window is turned into the edge or corner to resize from, and
 * which cursor name goes with an edge. The two tests share no state and need no window, since the
 * functions take plain numbers and enum values.
 */
#include "app/shell/resize_edges.hpp"

#include <gtest/gtest.h>

namespace app::shell {
namespace {

// The limits are half open. On the left x = 3 is in the border and 4 is not; on the right it
// starts at 800 - 4 = 796. Along the top, x = 15 is still the corner and 16 is plain north. At the
// bottom right the corner starts at 784 and 584, so (785, 597) is a corner and (798, 583) is east.
TEST(ResizeEdges, EdgesAndCornersOfTheBorder) {
    struct Case {
        double x, y;
        std::optional<GdkWindowEdge> edge;
    };
    // A window of 800 x 600: the border is 4 px, a corner reaches 16 px along each edge.
    const Case cases[] = {
        {400, 300, std::nullopt},
        {4, 300, std::nullopt},
        {400, 595, std::nullopt},
        {0, 300, GDK_WINDOW_EDGE_WEST},
        {3, 300, GDK_WINDOW_EDGE_WEST},
        {799, 300, GDK_WINDOW_EDGE_EAST},
        {796, 300, GDK_WINDOW_EDGE_EAST},
        {400, 0, GDK_WINDOW_EDGE_NORTH},
        {400, 599, GDK_WINDOW_EDGE_SOUTH},
        {0, 0, GDK_WINDOW_EDGE_NORTH_WEST},
        {15, 1, GDK_WINDOW_EDGE_NORTH_WEST},
        {16, 1, GDK_WINDOW_EDGE_NORTH},
        {798, 10, GDK_WINDOW_EDGE_NORTH_EAST},
        {2, 590, GDK_WINDOW_EDGE_SOUTH_WEST},
        {799, 599, GDK_WINDOW_EDGE_SOUTH_EAST},
        {785, 597, GDK_WINDOW_EDGE_SOUTH_EAST},
        {798, 583, GDK_WINDOW_EDGE_EAST},
        // Off the window.
        {-1, 300, std::nullopt},
        {800, 300, std::nullopt},
        {400, 600, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resize_edge_at(c.x, c.y, 800, 600), c.edge) << c.x << "," << c.y;
    // In a window without size even the point 0,0 lies outside, so no corner is reported.
    EXPECT_EQ(resize_edge_at(0, 0, 0, 0), std::nullopt);
}

TEST(ResizeEdges, EachEdgeHasItsCursor) {
    EXPECT_STREQ(resize_cursor_name(GDK_WINDOW_EDGE_EAST), "e-resize");
    EXPECT_STREQ(resize_cursor_name(GDK_WINDOW_EDGE_SOUTH_EAST), "se-resize");
    EXPECT_STREQ(resize_cursor_name(GDK_WINDOW_EDGE_NORTH_WEST), "nw-resize");
    EXPECT_STREQ(resize_cursor_name(GDK_WINDOW_EDGE_SOUTH), "s-resize");
}

}  // namespace
}  // namespace app::shell
