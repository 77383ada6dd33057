// ArenaPainter: the pictures the arena's materials name: the floor with its
// grid, lanes and centre emblem (the floor's outline spans the picture, see
// ArenaLayout), metal panels for the tanks and the hover screen's frame,
// track treads, wheels, the banner and the balloon's skin.
#pragma once

#include "forge/pictures/Picture.h"
#include "forge/pictures/TextPainter.h"

class ArenaPainter {
public:
    explicit ArenaPainter(const FontRasterizer& font) : text(font) {}

    // 2048 x 512: x from -240 to 240 across, z from -64 (top) to +64 down,
    // so the writing reads from the +z side.
    Picture floor() const;
    // 1024 x 64: the tournament's name between emblems; repeats sideways.
    Picture banner() const;
    // 256 x 256 steel plates with panel lines and rivets.
    static Picture tankPlates();
    // 256 x 256 lighter panels for the screen's frame.
    static Picture framePanels();
    // 128 x 128 tread links; repeats both ways.
    static Picture treads();
    // 128 x 128 a wheel's hub and spokes.
    static Picture wheel();
    // 512 x 256: round the envelope across, nose to tail down; shaded from
    // its top (u = 0.75) to its belly (u = 0.25), since it is drawn unlit.
    static Picture balloonSkin();

private:
    static void plates(Picture& picture, const Colour& base, int panels);
    TextPainter text;
};
