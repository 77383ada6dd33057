// EmblemPainter: the production's emblems: the group's flag, the
// tournament's shield decal on the arena flags, the flag effect's backdrop
// and the robot head the droids' sprite carpet shows.
#pragma once

#include "forge/pictures/Picture.h"
#include "forge/pictures/TextPainter.h"

class EmblemPainter {
public:
    explicit EmblemPainter(const FontRasterizer& font) : text(font) {}

    // 512 x 256, the flag cloth's 2:1 shape: a steel field with the group's shield and name.
    Picture flagLogo() const;
    // 1024 x 1024: the group's flag stretched over the upper-left 960 x 540,
    // the part of the texture the processor-waved flag cloth shows.
    Picture flagCloth() const;
    // 512 x 256: the tournament shield with a glowing visor on a dusk field.
    Picture shieldDecal() const;
    // 256 x 256: a plain dusk gradient behind the flags.
    static Picture flagBackground();
    // 256 x 256: a red robot head on dark ground, read at 128 x 128 sprites.
    static Picture robotHead();

private:
    static void paintVerticalGradient(Picture& picture, const Colour& top, const Colour& bottom);

    TextPainter text;
};
