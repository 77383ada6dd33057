/*
 * Paints the overlay frame with a real font and probes single pixels for coverage: one mark near
 * each corner of the shown part, then points in the middle, at the very edge and outside it.
 */
#include "forge/pictures/FramePainter.h"

#include <gtest/gtest.h>

namespace {

// The overlay shows the top-left 960 x 540 stretched over the screen: the
// frame's marks must lie inside it and leave the middle see-through.
TEST(FramePainter, MarksTheCornersOfTheShownPartAndLeavesTheRestClear) {
    FontRasterizer font;
    ASSERT_TRUE(font.load(HALVANE_FONT)) << font.message();
    const Picture frame = FramePainter(font).frame();
    ASSERT_EQ(frame.width(), FramePainter::size);
    ASSERT_EQ(frame.height(), FramePainter::size);
    const int right = FramePainter::shownWidth - 1;
    const int bottom = FramePainter::shownHeight - 1;
    struct Probe {
        int x, y;
        bool covered;
    };
    const Probe probes[] = {
        {30, 60, true},
        {right - 30, 60, true},
        {30, bottom - 60, true},
        {right - 30, bottom - 60, true},
        {480, 270, false},
        {5, 5, false},
        {right - 5, bottom - 5, false},
        {FramePainter::shownWidth + 20, 100, false},
        {100, FramePainter::shownHeight + 20, false},
    };
    // The two checks together allow no half-covered pixel: a coverage of 0.5 fails one of them
    // whether the probe expects a mark or not.
    for (const Probe& probe : probes) {
        const Colour& pixel = frame.at(probe.x, probe.y);
        EXPECT_EQ(pixel.a > 0.9f, probe.covered) << probe.x << ", " << probe.y;
        EXPECT_EQ(pixel.a < 0.01f, !probe.covered) << probe.x << ", " << probe.y;
    }
}

}  // namespace
