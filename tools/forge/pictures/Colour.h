// Colour: straight (not premultiplied) RGBA in 0..1, and the production's
// dusk palette so every picture draws from the same colours.
#pragma once

#include <cstdint>

// Holds one colour as four floats and derives others from it without changing it; everything is
// constexpr, so the palette is computed at compile time. hex splits a 0xRRGGBB number into
// channels, with 0xff becoming 1, and takes alpha separately. No function clamps its result.
struct Colour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static constexpr Colour hex(uint32_t rgb, float alpha = 1.0f) {
        return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                static_cast<float>(rgb & 0xff) / 255.0f, alpha};
    }
    static constexpr Colour mix(const Colour& x, const Colour& y, float t) {
        // Alpha is mixed along with the colour, so blending towards a transparent colour also
        // fades.
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Leaves alpha alone; factors above 1 can push channels past 1.
    constexpr Colour scaled(float factor) const { return {r * factor, g * factor, b * factor, a}; }
    constexpr Colour withAlpha(float alpha) const { return {r, g, b, alpha}; }
};

namespace palette {
inline constexpr Colour zenith = Colour::hex(0x15112e);     // deep indigo
inline constexpr Colour violet = Colour::hex(0x46286a);
inline constexpr Colour rose = Colour::hex(0xa4467a);
inline constexpr Colour orange = Colour::hex(0xf08a3c);
inline constexpr Colour gold = Colour::hex(0xffc86e);
inline constexpr Colour steel = Colour::hex(0x45668a);      // the stadium's steel blue
inline constexpr Colour darkSteel = Colour::hex(0x16212f);
inline constexpr Colour hudRed = Colour::hex(0xff3a30);
inline constexpr Colour white = Colour::hex(0xffffff);
inline constexpr Colour black = Colour::hex(0x000000);
}  // namespace palette
