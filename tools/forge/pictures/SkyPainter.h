// SkyPainter: the dusk sky: orange at the horizon through rose and violet to
// indigo overhead, a low sun in the west, thin lit clouds and a few stars.
// The colour is a function of the viewing direction only, so the six cube
// faces meet without seams, and the loading picture can look into the same sky.
#pragma once

#include "forge/pictures/Colour.h"
#include "forge/pictures/NoiseField.h"
#include "forge/pictures/Picture.h"

struct Direction {
    float x;
    float y;
    float z;
};

class SkyPainter {
public:
    enum class Face { North, South, East, West, Top, Bottom };

    SkyPainter();

    Colour colour(Direction direction) const;
    // Direction through the centre of a face texel (column, row from the top).
    static Direction texelDirection(Face face, int column, int row, int size);
    Picture paintFace(Face face, int size) const;

private:
    Colour gradient(float elevation) const;
    Colour clouds(const Direction& d, const Colour& sky) const;
    float stars(const Direction& d) const;

    NoiseField noise;
    Direction sun;
};
