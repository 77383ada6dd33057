// SpritePainter: the point-sprite pictures: a soft white disc for crowds
// and sparkles, and a warm glow for exhaust plumes.
#pragma once

#include "forge/pictures/Picture.h"

class SpritePainter {
public:
    static constexpr int size = 64;

    // White, alpha falling smoothly from the centre to zero at the rim.
    static Picture softDisc();
    // White-hot core fading through gold to an orange halo.
    static Picture glow();
};
