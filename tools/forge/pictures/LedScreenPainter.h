// LedScreenPainter: the picture of the balloon's and the hover screen's LED
// panel, "arena_led.png", 2048 x 512: six frames of 72 pixel rows stacked
// from the top (each 0.140625 of the height), the rest dark. Every frame
// shows the same greeting at lamp resolution, laid round the whole width so
// that it scrolls seamlessly sideways, between two rows of chasing lights
// that move on by two lamps from one frame to the next.
#pragma once

#include "forge/pictures/Picture.h"
#include "forge/pictures/TextPainter.h"

class LedScreenPainter {
public:
    static constexpr int width = 2048;
    static constexpr int height = 512;
    static constexpr int frames = 6;
    static constexpr int frameRows = 72;
    static constexpr int pitch = 4;  // pixels per lamp

    explicit LedScreenPainter(const FontRasterizer& font) : text(font) {}

    Picture paint() const;

private:
    static void lamp(Picture& picture, int column, int row, const Colour& colour);
    TextPainter text;
};
