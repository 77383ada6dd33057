/*
 * Paints a loading screen as two pictures that must agree on where the bar lies. The background is
 * built back to front: sky, stadium, title, then the empty bar frame, each covering what came
 * before. The overlay holds a single bar segment on transparent ground. Both take the segment's
 * place from the constants below, so a change there moves the frame and the segment together.
 */
#include "forge/pictures/LoadingPainter.h"

#include "forge/pictures/ShapePainter.h"
#include "forge/pictures/SkyPainter.h"

#include <cmath>

namespace {

// The bar's segments: the first one lies in the overlay; copies follow at this spacing.
constexpr float segmentStep = 0.258f * LoadingPainter::shownWidth / 2.0f;
// The step is 123.84 pixels, so a segment of 108 leaves a gap of about 16 before the next copy.
constexpr float segmentLeft = 48.0f;
constexpr float segmentWidth = 108.0f;
constexpr float barTop = 470.0f;
constexpr float barHeight = 20.0f;
constexpr float horizon = 360.0f;

// Height of the stadium's silhouette above the horizon at column x: a wide
// bowl, low in the middle where the arena opens towards the sunset.
float stadiumTop(float x) {
    // u runs from -1 to 1 across the shown width, so the edge lies at y 342 in the middle and
    // rises to 272 at the sides.
    float u = (x - LoadingPainter::shownWidth / 2.0f) / (LoadingPainter::shownWidth / 2.0f);
    return horizon - 18.0f - 70.0f * u * u;
}

}  // namespace

Picture LoadingPainter::background() const {
    Picture picture(size, size, palette::darkSteel);
    SkyPainter sky;
    // Look west into the sunset, slightly upwards, with a 16:9 frame.
    for (int y = 0; y < shownHeight; ++y) {
        for (int x = 0; x < shownWidth; ++x) {
            // Pixel centres are mapped to -1 to 1, so the view is sampled evenly about the middle
            // column.
            float u = (static_cast<float>(x) + 0.5f) / shownWidth * 2.0f - 1.0f;
            // Zero at row 360, which makes the view direction level there; rows above it look up
            // and rows below look down.
            float v = (horizon - static_cast<float>(y)) / (shownHeight / 2.0f);
            // The factor 0.5625 is 9/16 and keeps the vertical scale equal to the horizontal one;
            // the -0.3 turns the view sideways.
            Direction d{-1.0f, v * 0.5625f * 0.9f, u * 0.9f - 0.3f};
            picture.at(x, y) = sky.colour(d);
        }
    }
    paintStadium(picture);
    paintTitle(picture);
    paintBarFrame(picture);
    return picture;
}

void LoadingPainter::paintStadium(Picture& picture) {
    // Negative below the edge, so the fill is solid from there to the bottom of the picture. This
    // measures straight down, not at right angles to the edge, which is close enough because the
    // curve is shallow.
    Distance bowl = [](float x, float y) { return stadiumTop(x) - y; };
    ShapePainter::fill(picture, bowl, palette::darkSteel);
    // Rim light from the sunset along the bowl's edge.
    ShapePainter::fill(picture, ShapePainter::outline(bowl, 2.0f), palette::steel.withAlpha(0.9f));
    // Rows of tiny crowd lights on the tribunes.
    NoiseField noise(0x7ea75u);
    for (int row = 0; row < 5; ++row) {
        for (int x = 6; x < shownWidth; x += 9) {
            float y = stadiumTop(static_cast<float>(x)) + 14.0f + row * 13.0f;
            float h = noise.hash(x, row);
            // A hash below 0.45 leaves the place dark, so a little over half of them are lit;
            // those above 0.85 turn gold.
            if (h < 0.45f || y > horizon + 70.0f) continue;
            Colour light = h > 0.85f ? palette::gold : Colour::mix(palette::steel, palette::rose, h);
            ShapePainter::fill(picture, ShapePainter::circle(static_cast<float>(x), y, 1.4f), light.withAlpha(0.8f),
                               Region::around(static_cast<float>(x), y, 3.0f));
        }
    }
    // The masts are drawn after the bowl and end below its edge in the same colour, so their feet
    // merge into it. The first runs from y 150 to 380, where the bowl begins near 286.
    paintFloodlight(picture, 50.0f, 150.0f, 230.0f);
    paintFloodlight(picture, 910.0f, 150.0f, 230.0f);
    paintFloodlight(picture, 300.0f, 230.0f, 120.0f);
    paintFloodlight(picture, 660.0f, 230.0f, 120.0f);
}

void LoadingPainter::paintFloodlight(Picture& picture, float x, float topY, float height) {
    ShapePainter::fill(picture, ShapePainter::roundedBox(x, topY + height / 2.0f, 2.5f, height / 2.0f, 1.0f),
                       palette::darkSteel);
    Distance lamps = ShapePainter::roundedBox(x, topY, 16.0f, 6.0f, 2.0f);
    ShapePainter::glow(picture, lamps, palette::gold, 26.0f, 0.55f);
    ShapePainter::fill(picture, lamps, palette::white);
}

void LoadingPainter::paintTitle(Picture& picture) const {
    TextStyle title;
    title.capHeight = 96.0f;
    title.tracking = 0.12f;
    title.top = palette::white;
    title.bottom = palette::gold;
    title.glow = palette::orange;
    title.glowRadius = 10;
    title.glowStrength = 1.2f;
    text.paintCentred(picture, "HALVANE", shownWidth / 2.0f, 170.0f, title);
    TextStyle byline;
    byline.capHeight = 20.0f;
    byline.tracking = 0.6f;
    byline.top = byline.bottom = palette::white.withAlpha(0.85f);
    text.paintCentred(picture, "VARKONA", shownWidth / 2.0f, 255.0f, byline);
    // Copied from the byline, so fields not set again below, such as the glow settings, stay the
    // same in both.
    TextStyle label = byline;
    label.capHeight = 12.0f;
    label.tracking = 0.5f;
    label.top = label.bottom = palette::steel;
    text.paintCentred(picture, "LOADING THE TOURNAMENT", shownWidth / 2.0f, barTop - 18.0f, label);
}

void LoadingPainter::paintBarFrame(Picture& picture) {
    float left = segmentLeft - 8.0f;
    // Six steps lead to the seventh segment: 48 + 743.04 + 108 + 8 gives about 907, with the same
    // 8 pixel margin as on the left.
    float right = segmentLeft + 6.0f * segmentStep + segmentWidth + 8.0f;
    Distance frame = ShapePainter::roundedBox((left + right) / 2.0f, barTop + barHeight / 2.0f, (right - left) / 2.0f,
                                              barHeight / 2.0f + 6.0f, 4.0f);
    ShapePainter::fill(picture, frame, palette::black.withAlpha(0.55f));
    ShapePainter::fill(picture, ShapePainter::outline(frame, 1.5f), palette::steel);
}

Picture LoadingPainter::overlay() {
    Picture picture(size, size, palette::hudRed.withAlpha(0.0f));
    Distance segment = ShapePainter::slantedBox(segmentLeft + segmentWidth / 2.0f, barTop + barHeight / 2.0f,
                                                segmentWidth / 2.0f, barHeight / 2.0f, 10.0f);
    // The glow goes first so that the nearly opaque segment covers its middle and only the halo
    // shows around it.
    ShapePainter::glow(picture, segment, palette::orange, 9.0f, 0.5f);
    ShapePainter::fill(picture, segment, Colour::mix(palette::hudRed, palette::orange, 0.35f).withAlpha(0.85f));
    ShapePainter::fill(picture, ShapePainter::slantedBox(segmentLeft + segmentWidth / 2.0f, barTop + 4.0f,
                                                         segmentWidth / 2.0f - 3.0f, 1.5f, 1.5f),
                       palette::gold.withAlpha(0.8f));
    return picture;
}
