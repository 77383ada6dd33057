/*
 * Computes a dusk sky colour for a viewing direction and paints it onto cube faces. paintFace
 * turns each texel into a direction with texelDirection and passes it to colour. There the
 * direction is normalised, gradient picks a base by height, and the horizon tint and clouds are
 * mixed over it. Sun glow and stars are added last. The noise field and sun direction are set once
 * in the constructor and only read afterwards.
 */
#include "forge/pictures/SkyPainter.h"

#include <algorithm>
#include <cmath>

namespace {

Direction normalised(Direction d) {
    float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return {d.x / length, d.y / length, d.z / length};
}

float dot(const Direction& a, const Direction& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Eases from 0 at edge0 to 1 at edge1 with flat ends; the edges must differ, as their difference
// is the divisor.
float smoothstep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Corner positions of each face at texture coordinates (0,0), (1,0) and
// (0,1), matching how the sky box effect lays the pictures on its cube.
struct FaceFrame {
    Direction origin;
    Direction alongS;
    Direction alongT;
};

// The corners lie on a cube reaching from -1 to 1 with y up. South, for example, is the plane z =
// 1, with s running from x = 1 to x = -1.
FaceFrame frameOf(SkyPainter::Face face) {
    switch (face) {
    case SkyPainter::Face::South: return {{1, -1, 1}, {-1, -1, 1}, {1, 1, 1}};
    case SkyPainter::Face::North: return {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}};
    case SkyPainter::Face::East: return {{1, -1, -1}, {1, -1, 1}, {1, 1, -1}};
    case SkyPainter::Face::West: return {{-1, -1, 1}, {-1, -1, -1}, {-1, 1, 1}};
    case SkyPainter::Face::Top: return {{1, 1, 1}, {-1, 1, 1}, {1, 1, -1}};
    case SkyPainter::Face::Bottom: return {{1, -1, -1}, {-1, -1, -1}, {1, -1, 1}};
    }
    return {};
}

}  // namespace

SkyPainter::SkyPainter() : noise(0x5ca1ab1eu), sun(normalised({-1.0f, 0.05f, -0.3f})) {}

// Samples at texel centres. For South with size 2, column 0 and row 0 give s = 0.25 and t = 0.75,
// hence (0.5, 0.5, 1). The result is not of unit length; colour() normalises it.
Direction SkyPainter::texelDirection(Face face, int column, int row, int size) {
    FaceFrame frame = frameOf(face);
    float s = (static_cast<float>(column) + 0.5f) / static_cast<float>(size);
    // Row 0 is the top of the picture, where the texture's t is 1.
    float t = 1.0f - (static_cast<float>(row) + 0.5f) / static_cast<float>(size);
    auto lerp = [&](float o, float a, float b) { return o + (a - o) * s + (b - o) * t; };
    return {lerp(frame.origin.x, frame.alongS.x, frame.alongT.x), lerp(frame.origin.y, frame.alongS.y, frame.alongT.y),
            lerp(frame.origin.z, frame.alongS.z, frame.alongT.z)};
}

// Elevation is the y of a unit direction, so the sine of the angle above the horizon, not the
// angle itself.
Colour SkyPainter::gradient(float elevation) const {
    if (elevation < 0.0f) {
        // Below the horizon: haze fading into the dark steel of the ground.
        return Colour::mix(Colour::mix(palette::orange, palette::rose, 0.5f).scaled(0.7f), palette::darkSteel,
                           smoothstep(0.0f, 0.3f, -elevation));
    }
    struct Stop {
        float at;
        Colour colour;
    };
    // Stops must stay in ascending order, since the loop takes the first one at or above the
    // elevation. Elevation 0.13 lies halfway from 0.06 to 0.2 and gives equal parts orange and
    // rose.
    static const Stop stops[] = {{0.0f, palette::gold},  {0.06f, palette::orange}, {0.2f, palette::rose},
                                 {0.45f, palette::violet}, {1.0f, palette::zenith}};
    for (size_t i = 1; i < std::size(stops); ++i) {
        if (elevation <= stops[i].at) {
            float t = smoothstep(stops[i - 1].at, stops[i].at, elevation);
            return Colour::mix(stops[i - 1].colour, stops[i].colour, t);
        }
    }
    return palette::zenith;
}

Colour SkyPainter::clouds(const Direction& d, const Colour& sky) const {
    // The cover below starts at zero at this same height, so the cut leaves no edge. It also keeps
    // the projection's divisor at 0.1 or more.
    if (d.y < 0.02f) return sky;
    // Project onto a high flat layer; stretch along x for long streaks.
    float px = d.x / (d.y + 0.08f);
    float pz = d.z / (d.y + 0.08f);
    float density = noise.fractal(px * 0.35f + 40.0f, pz * 1.4f + 40.0f, 5);
    // Three factors shape the cover: dense enough noise, a fade-in above the horizon and a
    // fade-out overhead that ends at y = 0.8.
    float cover = smoothstep(0.52f, 0.7f, density) * smoothstep(0.02f, 0.12f, d.y) * (1.0f - smoothstep(0.5f, 0.8f, d.y));
    float sunSide = 0.5f + 0.5f * dot(d, sun);
    Colour lit = Colour::mix(palette::rose, palette::gold, sunSide * sunSide);
    Colour cloud = Colour::mix(palette::violet.scaled(0.8f), lit, smoothstep(0.5f, 0.85f, density));
    return Colour::mix(sky, cloud, cover * 0.85f);
}

float SkyPainter::stars(const Direction& d) const {
    if (d.y < 0.35f) return 0.0f;
    // A fine grid on the sky: few cells hold a star, brighter near the zenith.
    float u = std::atan2(d.z, d.x) * 120.0f;
    // The clamp keeps a y rounded just past 1 from making acos return NaN.
    float v = std::acos(std::clamp(d.y, -1.0f, 1.0f)) * 240.0f;
    float h = noise.hash(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
    // Only hashes above 0.996 make a star, and the excess sets its brightness: 0.998 gives 0.5
    // before the height fade.
    return h > 0.996f ? (h - 0.996f) / 0.004f * smoothstep(0.35f, 0.8f, d.y) : 0.0f;
}

Colour SkyPainter::colour(Direction direction) const {
    Direction d = normalised(direction);
    Colour sky = gradient(d.y);
    // Warmer all along the horizon on the sun's side.
    float toward = std::max(0.0f, dot(Direction{d.x, 0.0f, d.z}, Direction{sun.x, 0.0f, sun.z}));
    // The tint is at most 0.35 and is gone once |y| reaches 0.35.
    sky = Colour::mix(sky, palette::orange, 0.35f * toward * (1.0f - smoothstep(0.0f, 0.35f, std::fabs(d.y))));
    sky = clouds(d, sky);
    float g = std::max(0.0f, dot(d, sun));
    // Three powers build a tight disc, a halo and a wide haze. At g = 0.99 the disc has vanished,
    // while the others give about 0.25 and 0.18.
    float glow = std::pow(g, 900.0f) * 1.2f + std::pow(g, 60.0f) * 0.45f + std::pow(g, 8.0f) * 0.2f;
    float star = stars(d);
    return {sky.r + palette::gold.r * glow + star, sky.g + palette::gold.g * glow + star,
            sky.b + palette::gold.b * glow + star, 1.0f};
}

Picture SkyPainter::paintFace(Face face, int size) const {
    Picture picture(size, size);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            picture.at(column, row) = colour(texelDirection(face, column, row, size));
        }
    }
    return picture;
}
