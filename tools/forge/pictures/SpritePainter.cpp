#include "forge/pictures/SpritePainter.h"

#include <algorithm>
#include <cmath>

namespace {

// Distance from the picture's centre, 0 there and 1 at the middle of an edge.
float radiusAt(int x, int y) {
    float half = SpritePainter::size / 2.0f;
    return std::hypot((static_cast<float>(x) + 0.5f - half) / half, (static_cast<float>(y) + 0.5f - half) / half);
}

}  // namespace

Picture SpritePainter::softDisc() {
    Picture picture(size, size, palette::white.withAlpha(0.0f));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float fall = std::max(0.0f, 1.0f - radiusAt(x, y) * radiusAt(x, y));
            picture.at(x, y).a = fall * fall;
        }
    }
    return picture;
}

Picture SpritePainter::glow() {
    Picture picture(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float r = std::min(radiusAt(x, y), 1.0f);
            float core = std::exp(-r * r / 0.02f);
            Colour colour = Colour::mix(Colour::mix(palette::orange, palette::gold, std::exp(-r * r / 0.12f)),
                                        palette::white, core);
            // The halo reaches zero at the rim so no square edge shows.
            float alpha = std::max(0.0f, std::exp(-r * r / 0.18f) - std::exp(-1.0f / 0.18f));
            picture.at(x, y) = colour.withAlpha(alpha);
        }
    }
    return picture;
}
