/*
 * Checks the geometry and the colours of the painted sky. A table pairs the corners of the six
 * cube faces with their texture coordinates; the first test turns these into corner texels and
 * compares the direction of each with the cube corner. The second test samples the colour straight
 * up and just above the horizon.
 */
#include "forge/pictures/SkyPainter.h"

#include <gtest/gtest.h>

namespace {

// Each face's corners with the texture coordinates the sky box draws them
// with (t = 1 is the top row of the picture), for a cube of half size 1.
struct Corner {
    SkyPainter::Face face;
    float s;
    float t;
    Direction position;
};

const Corner corners[] = {
    {SkyPainter::Face::South, 1, 1, {-1, 1, 1}},   {SkyPainter::Face::South, 0, 1, {1, 1, 1}},
    {SkyPainter::Face::South, 0, 0, {1, -1, 1}},   {SkyPainter::Face::South, 1, 0, {-1, -1, 1}},
    {SkyPainter::Face::North, 0, 1, {-1, 1, -1}},  {SkyPainter::Face::North, 1, 1, {1, 1, -1}},
    {SkyPainter::Face::North, 1, 0, {1, -1, -1}},  {SkyPainter::Face::North, 0, 0, {-1, -1, -1}},
    {SkyPainter::Face::East, 1, 1, {1, 1, 1}},     {SkyPainter::Face::East, 0, 1, {1, 1, -1}},
    {SkyPainter::Face::East, 0, 0, {1, -1, -1}},   {SkyPainter::Face::East, 1, 0, {1, -1, 1}},
    {SkyPainter::Face::West, 0, 1, {-1, 1, 1}},    {SkyPainter::Face::West, 1, 1, {-1, 1, -1}},
    {SkyPainter::Face::West, 1, 0, {-1, -1, -1}},  {SkyPainter::Face::West, 0, 0, {-1, -1, 1}},
    {SkyPainter::Face::Top, 1, 0, {-1, 1, 1}},     {SkyPainter::Face::Top, 0, 0, {1, 1, 1}},
    {SkyPainter::Face::Top, 0, 1, {1, 1, -1}},     {SkyPainter::Face::Top, 1, 1, {-1, 1, -1}},
    {SkyPainter::Face::Bottom, 1, 1, {-1, -1, 1}}, {SkyPainter::Face::Bottom, 0, 1, {1, -1, 1}},
    {SkyPainter::Face::Bottom, 0, 0, {1, -1, -1}}, {SkyPainter::Face::Bottom, 1, 0, {-1, -1, -1}},
};

TEST(SkyPainter, LooksAlongTheCubeCornerUnderEachCornerTexel) {
    const int size = 64;
    for (const Corner& corner : corners) {
        // Columns grow with s but rows count down from the top, so t is flipped: s = 1, t = 1
        // gives column 63, row 0.
        int column = corner.s > 0.5f ? size - 1 : 0;
        int row = corner.t > 0.5f ? 0 : size - 1;
        Direction d = SkyPainter::texelDirection(corner.face, column, row, size);
        SCOPED_TRACE(testing::Message() << "face " << static_cast<int>(corner.face) << " s " << corner.s << " t "
                                        << corner.t);
        // The direction is compared at cube scale, not at unit length. A texel is 2/64 = 0.031
        // wide on this cube, so the centre of a corner texel lies about 0.016 inside the corner,
        // within the tolerance of 0.02.
        EXPECT_NEAR(d.x, corner.position.x, 0.02f);
        EXPECT_NEAR(d.y, corner.position.y, 0.02f);
        EXPECT_NEAR(d.z, corner.position.z, 0.02f);
    }
}

TEST(SkyPainter, IsDarkOverheadAndWarmAtTheHorizon) {
    SkyPainter sky;
    Colour zenith = sky.colour({0.0f, 1.0f, 0.0f});
    Colour horizon = sky.colour({0.0f, 0.02f, 1.0f});
    // The sum covers three channels, so the limit means an average below 0.2 for each.
    EXPECT_LT(zenith.r + zenith.g + zenith.b, 0.6f);
    // Warm means more red than blue; the next check also asks for a bright red.
    EXPECT_GT(horizon.r, horizon.b);
    EXPECT_GT(horizon.r, 0.7f);
}

}  // namespace
