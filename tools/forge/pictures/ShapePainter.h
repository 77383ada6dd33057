// ShapePainter: anti-aliased shapes from signed distances (negative inside),
// so emblems, bars and sprites come out smooth at any size.
#pragma once

#include "forge/pictures/Colour.h"
#include "forge/pictures/Picture.h"

#include <functional>

using Distance = std::function<float(float x, float y)>;

// The pixels a paint operation visits (right and bottom exclusive); small
// shapes name their surroundings so that painting many stays quick.
struct Region {
    int left;
    int top;
    int right;
    int bottom;

    static Region all(const Picture& picture) { return {0, 0, picture.width(), picture.height()}; }
    static Region around(float cx, float cy, float reach);
};

class ShapePainter {
public:
    // Lays colour over every pixel inside the shape, softening the edge over one pixel.
    static void fill(Picture& picture, const Distance& shape, const Colour& colour);
    static void fill(Picture& picture, const Distance& shape, const Colour& colour, Region region);
    // Adds a halo that fades over radius pixels outside the shape.
    static void glow(Picture& picture, const Distance& shape, const Colour& colour, float radius, float strength);

    static Distance circle(float cx, float cy, float radius);
    static Distance roundedBox(float cx, float cy, float halfWidth, float halfHeight, float corner);
    // A box whose top edge is shifted right by slant pixels against its bottom edge.
    static Distance slantedBox(float cx, float cy, float halfWidth, float halfHeight, float slant);
    // A heraldic shield: straight top, sides curving to a point at the bottom.
    static Distance shield(float cx, float cy, float halfWidth, float height);
    static Distance outline(const Distance& shape, float thickness);
};
