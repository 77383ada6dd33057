// LoadingPainter: the two pictures of the loading screen. The screen shows
// the top-left 960 x 540 pixels of each 1024 x 1024 picture stretched over
// the window; the overlay is laid over the background up to seven times,
// each copy shifted right by 0.258 of half the screen width (about 124 of
// the 960 pixels), so the overlay holds one segment of the loading bar.
#pragma once

#include "forge/pictures/Picture.h"
#include "forge/pictures/TextPainter.h"

class LoadingPainter {
public:
    static constexpr int size = 1024;
    static constexpr int shownWidth = 960;
    static constexpr int shownHeight = 540;

    explicit LoadingPainter(const FontRasterizer& font) : text(font) {}

    Picture background() const;
    static Picture overlay();

private:
    static void paintStadium(Picture& picture);
    static void paintFloodlight(Picture& picture, float x, float topY, float height);
    static void paintBarFrame(Picture& picture);
    void paintTitle(Picture& picture) const;

    TextPainter text;
};
