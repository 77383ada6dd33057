/*
 * Paints an overlay shaped to the shown screen area from shape distances and text. One picture
 * passes through three steps, each blending over what is already there, so a later step covers an
 * earlier one where they overlap. Glows are laid before the fills they surround, which keeps the
 * shapes crisp. Positions are measured from the shown 960 x 540 pixels, not from the full square.
 */
#include "forge/pictures/FramePainter.h"

#include "forge/pictures/ShapePainter.h"

namespace {

constexpr float inset = 30.0f;
constexpr float bracketLength = 70.0f;
constexpr float bracketWidth = 7.0f;

}  // namespace

Picture FramePainter::frame() const {
    // The ground keeps the red under zero alpha, so filtering across a shape's edge mixes in red
    // and not black.
    Picture picture(size, size, palette::hudRed.withAlpha(0.0f));
    paintBorder(picture);
    paintLabels(picture);
    paintLowerThird(picture);
    return picture;
}

void FramePainter::paintBorder(Picture& picture) {
    // These come to 450 and 240, which puts the 1.5 pixel border line through the middle of the
    // bracket arms.
    const float halfWidth = shownWidth / 2.0f - inset;
    const float halfHeight = shownHeight / 2.0f - inset;
    Distance border = ShapePainter::outline(
        ShapePainter::roundedBox(shownWidth / 2.0f, shownHeight / 2.0f, halfWidth, halfHeight, 16.0f), 1.5f);
    ShapePainter::fill(picture, border, palette::hudRed.withAlpha(0.55f));
    const float left = inset, right = shownWidth - inset, top = inset, bottom = shownHeight - inset;
    paintBracket(picture, left, top, 1.0f, 1.0f);
    paintBracket(picture, right, top, -1.0f, 1.0f);
    paintBracket(picture, left, bottom, 1.0f, -1.0f);
    paintBracket(picture, right, bottom, -1.0f, -1.0f);
}

// An L at the corner (x, y) whose arms point along towardsX and towardsY.
void FramePainter::paintBracket(Picture& picture, float x, float y, float towardsX, float towardsY) {
    // Each arm is centred half its length from the corner: at (30, 30) with signs 1, 1 the
    // horizontal one spans x 30 to 100 and y 26.5 to 33.5.
    const float half = bracketLength / 2.0f;
    Distance across = ShapePainter::roundedBox(x + towardsX * half, y, half, bracketWidth / 2.0f, 2.0f);
    Distance down = ShapePainter::roundedBox(x, y + towardsY * half, bracketWidth / 2.0f, half, 2.0f);
    for (const Distance& arm : {across, down}) {
        ShapePainter::glow(picture, arm, palette::hudRed, 12.0f, 0.6f);
        ShapePainter::fill(picture, arm, palette::hudRed);
    }
}

void FramePainter::paintLabels(Picture& picture) const {
    Distance dot = ShapePainter::circle(inset + 52.0f, inset + 40.0f, 9.0f);
    ShapePainter::glow(picture, dot, palette::hudRed, 10.0f, 0.8f);
    ShapePainter::fill(picture, dot, palette::hudRed);
    TextStyle live;
    live.capHeight = 22.0f;
    live.tracking = 0.15f;
    text.paintCentred(picture, "LIVE", inset + 118.0f, inset + 40.0f, live);
    TextStyle camera = live;
    camera.capHeight = 16.0f;
    camera.tracking = 0.3f;
    camera.top = camera.bottom = palette::gold;
    text.paintCentred(picture, "ARENA CAM 1", shownWidth - inset - 150.0f, inset + 40.0f, camera);
}

void FramePainter::paintLowerThird(Picture& picture) const {
    const float centreX = inset + 270.0f;
    const float centreY = shownHeight - inset - 58.0f;
    // Centred at (300, 452), the band spans y 428 to 476; the slant of 14 moves its top edge 7
    // pixels right and its bottom edge 7 left.
    Distance band = ShapePainter::slantedBox(centreX, centreY, 250.0f, 24.0f, 14.0f);
    ShapePainter::fill(picture, band, palette::darkSteel.withAlpha(0.85f));
    ShapePainter::fill(picture, ShapePainter::slantedBox(centreX + 2.0f, centreY - 27.0f, 250.0f, 2.0f, 1.0f),
                       palette::gold);
    TextStyle title;
    title.capHeight = 18.0f;
    title.tracking = 0.25f;
    title.top = palette::white;
    title.bottom = palette::gold;
    text.paintCentred(picture, "ROBOT TOURNAMENT FINAL", centreX, centreY, title);
}
