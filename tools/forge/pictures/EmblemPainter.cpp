/*
 * Paints the team flag, the shield decal and the robot head by stacking shapes over a gradient or
 * a plain ground. Each shape is a distance function that can be reused for its glow, fill and
 * outline, in that order, so that the fill hides the inner glow and the outline stays on top.
 * flagCloth places a finished flagLogo on a larger square picture.
 */
#include "forge/pictures/EmblemPainter.h"

#include "forge/pictures/ShapePainter.h"

#include <cmath>

void EmblemPainter::paintVerticalGradient(Picture& picture, const Colour& top, const Colour& bottom) {
    for (int y = 0; y < picture.height(); ++y) {
        // Dividing by height - 1 makes the last row exactly the bottom colour; the picture must be
        // more than one row high. Every pixel is overwritten, so the gradient has to come first.
        Colour row = Colour::mix(top, bottom, static_cast<float>(y) / static_cast<float>(picture.height() - 1));
        for (int x = 0; x < picture.width(); ++x) picture.at(x, y) = row;
    }
}

Picture EmblemPainter::flagLogo() const {
    Picture flag(512, 256);
    paintVerticalGradient(flag, palette::steel, palette::darkSteel);
    // A diagonal orange band behind the shield.
    ShapePainter::fill(flag, [](float x, float y) { return std::fabs((x - 150.0f) - (256.0f - y) * 0.6f) - 26.0f; },
                       palette::orange.withAlpha(0.85f));
    Distance shield = ShapePainter::shield(150.0f, 40.0f, 70.0f, 176.0f);
    ShapePainter::fill(flag, shield, palette::hudRed);
    ShapePainter::fill(flag, ShapePainter::outline(shield, 7.0f), palette::gold);
    // A bold V cut into the shield.
    Distance vee = [](float x, float y) {
        // Folding x about 150 draws both arms at once. Their centre lines are 39.9 pixels from the
        // middle at y = 70 and meet at y = 165; each arm is 18 pixels wide, measured sideways.
        float arm = std::fabs(std::fabs(x - 150.0f) - (165.0f - y) * 0.42f) - 9.0f;
        // Cuts the arms off flat at y = 70 and y = 168.
        return std::max(arm, std::max(70.0f - y, y - 168.0f));
    };
    ShapePainter::fill(flag, vee, palette::white);
    TextStyle name;
    name.capHeight = 40.0f;
    name.tracking = 0.08f;
    name.top = palette::white;
    name.bottom = palette::gold;
    name.glow = palette::black;
    name.glowRadius = 3;
    // 230 pixels around 370 span 255 to 485, between the shield's edge at 220 and the border at
    // 506.
    name.maxWidth = 230.0f;
    text.paintCentred(flag, "VARKONA", 370.0f, 128.0f, name);
    ShapePainter::fill(flag, ShapePainter::outline(ShapePainter::roundedBox(256.0f, 128.0f, 250.0f, 122.0f, 6.0f), 3.0f),
                       palette::gold);
    return flag;
}

Picture EmblemPainter::flagCloth() const {
    Picture cloth(1024, 1024, palette::darkSteel);
    // The logo fills only the top left corner, up to 960 / 1024 = 0.94 across and 540 / 1024 =
    // 0.53 down; the rest stays dark steel. Going from 2:1 to 16:9 stretches it slightly in
    // height.
    cloth.placeScaled(flagLogo(), 0, 0, 960, 540);
    return cloth;
}

Picture EmblemPainter::shieldDecal() const {
    Picture decal(512, 256);
    paintVerticalGradient(decal, palette::rose, palette::orange);
    Distance shield = ShapePainter::shield(256.0f, 24.0f, 84.0f, 210.0f);
    ShapePainter::glow(decal, shield, palette::black, 14.0f, 0.5f);
    ShapePainter::fill(decal, shield, palette::darkSteel);
    ShapePainter::fill(decal, ShapePainter::outline(shield, 8.0f), palette::gold);
    // The visor: a glowing red slit across the shield.
    Distance visor = ShapePainter::roundedBox(256.0f, 100.0f, 56.0f, 9.0f, 9.0f);
    // Drawn after the shield's fill, which would otherwise cover this glow.
    ShapePainter::glow(decal, visor, palette::hudRed, 12.0f, 0.9f);
    ShapePainter::fill(decal, visor, Colour::mix(palette::hudRed, palette::white, 0.3f));
    TextStyle name;
    name.capHeight = 16.0f;
    name.tracking = 0.3f;
    name.top = name.bottom = palette::gold;
    name.maxWidth = 120.0f;
    text.paintCentred(decal, "HALVANE", 256.0f, 150.0f, name);
    return decal;
}

Picture EmblemPainter::flagBackground() {
    Picture picture(256, 256);
    paintVerticalGradient(picture, palette::violet, palette::orange);
    return picture;
}

Picture EmblemPainter::robotHead() {
    Picture head(256, 256, Colour::hex(0x0c0a14));
    Colour red = palette::hudRed;
    Distance skull = ShapePainter::roundedBox(128.0f, 140.0f, 78.0f, 70.0f, 26.0f);
    ShapePainter::glow(head, skull, red, 16.0f, 0.35f);
    ShapePainter::fill(head, skull, Colour::mix(red, palette::black, 0.45f));
    ShapePainter::fill(head, ShapePainter::outline(skull, 6.0f), red);
    // The antenna spans y = 30 to 74 and so overlaps the skull, whose top is at 70; the ball
    // painted next covers its upper end.
    ShapePainter::fill(head, ShapePainter::roundedBox(128.0f, 52.0f, 3.0f, 22.0f, 2.0f), red);
    ShapePainter::fill(head, ShapePainter::circle(128.0f, 28.0f, 9.0f), palette::gold);
    for (float side : {-1.0f, 1.0f}) {
        Distance eye = ShapePainter::circle(128.0f + side * 34.0f, 126.0f, 17.0f);
        ShapePainter::glow(head, eye, palette::gold, 10.0f, 0.8f);
        ShapePainter::fill(head, eye, palette::white);
    }
    // A grille for a mouth.
    for (int bar = 0; bar < 5; ++bar) {
        // Bars stand at 92, 110, 128, 146 and 164, evenly about the middle of the head at 128.
        float x = 92.0f + static_cast<float>(bar) * 18.0f;
        ShapePainter::fill(head, ShapePainter::roundedBox(x, 178.0f, 5.0f, 12.0f, 3.0f), red);
    }
    return head;
}
