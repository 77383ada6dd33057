/*
 * Draws a lamp panel's animation frames by rendering the greeting once as a small mask, one mask
 * pixel per lamp, and then painting each lamp as a disc. The frames share that mask and differ
 * only in their edge rows.
 */
#include "forge/pictures/LedScreenPainter.h"

#include "forge/pictures/ShapePainter.h"

namespace {

const char* greeting = "GREETINGS TO ALL ROBOT FANS * HALVANE BY VARKONA * ";
const Colour dark = Colour::hex(0x0b0608);
const Colour off = Colour::hex(0x2a0e0a);

}  // namespace

void LedScreenPainter::lamp(Picture& picture, int column, int row, const Colour& colour) {
    const float cx = static_cast<float>(column * pitch) + pitch / 2.0f;
    const float cy = static_cast<float>(row * pitch) + pitch / 2.0f;
    // The radius of 1.7 keeps a disc and its soft edge inside its own 4 x 4 cell. The region
    // matters for speed: without it each of the 55296 lamps would test the whole picture.
    ShapePainter::fill(picture, ShapePainter::circle(cx, cy, 1.7f), colour, Region::around(cx, cy, pitch));
}

Picture LedScreenPainter::paint() const {
    const int columns = width / pitch;
    const int rows = frameRows / pitch;
    TextStyle style;
    style.capHeight = 11.0f;
    style.tracking = 0.2f;
    const float ink = static_cast<float>(text.inkWidth(greeting, style));
    // The greeting fills the whole width, so its end meets its start.
    style.capHeight *= static_cast<float>(columns - 6) / ink;
    if (style.capHeight > 12.0f) style.capHeight = 12.0f;
    const Mask letters = text.line(greeting, style, 0);
    const int top = (rows - letters.height()) / 2;

    Picture picture(width, height, dark);
    for (int frame = 0; frame < frames; ++frame) {
        const int firstRow = frame * rows;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                Colour colour = off;
                const bool edge = row == 0 || row == rows - 1;
                if (edge) {
                    // Three lamps in eight are lit. The 512 columns are a multiple of eight, so
                    // the pattern also meets itself at the picture's sides.
                    if ((column + 2 * frame) % 8 < 3) colour = palette::gold;
                } else {
                    const float lit = letters.sample(column, row - top);
                    // The coverage is used twice, so faint letter edges stay orange and dim while
                    // full ones reach the pale cream.
                    colour = Colour::mix(off, Colour::mix(palette::orange, Colour::hex(0xffe8c8), lit), lit);
                }
                lamp(picture, column, firstRow + row, colour);
            }
        }
    }
    return picture;
}
