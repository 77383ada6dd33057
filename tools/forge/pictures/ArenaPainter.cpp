/*
 * Paints the arena's textures, partly pixel by pixel and partly through ShapePainter fills, each
 * public method returning a finished Picture. Shapes are distance functions in pixels, negative
 * inside, and later paint goes over earlier, so the order of the calls is the stacking order. The
 * floor is laid out in arena units and converted with floorScale, while the other pictures are
 * laid out directly in pixels. The two metal panels share plates.
 */
#include "forge/pictures/ArenaPainter.h"

#include "forge/pictures/ShapePainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Floor picture coordinates of a floor point (x, z).
constexpr float floorScale = 2048.0f / 480.0f;
// x = 0 lands on 240 * 4.27 = column 1024, the middle of the picture.
float floorPx(float x) { return (x + 240.0f) * floorScale; }
float floorPy(float z) { return (z + 64.0f) * floorScale; }

// Signed distance to the floor's running-track outline shrunk by inset units, in pixels.
float trackDistance(float px, float py, float inset) {
    const float x = px / floorScale - 240.0f, z = py / floorScale - 64.0f;
    // Up to 176 units from the middle the outline is straight and only z counts; beyond that the
    // distance is taken from the end point, which makes round ends. With inset 5 the point (235,
    // 0) gives dx = 59 and so distance 0.
    const float dx = std::max(std::fabs(x) - 176.0f, 0.0f);
    return (std::sqrt(dx * dx + z * z) - (64.0f - inset)) * floorScale;
}

}  // namespace

Picture ArenaPainter::floor() const {
    Picture picture(2048, 512, Colour::hex(0x1b2533));
    const Colour line = Colour::hex(0x3c5676);
    // Grid every 16 units, centred on the middle.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const float wx = static_cast<float>(x) / floorScale - 240.0f;
            const float wz = static_cast<float>(y) / floorScale - 64.0f;
            // remainder rounds to the nearest multiple, so its absolute value is the distance to
            // the closest grid line on either side: 15 gives 1, not 15.
            const float gx = std::fabs(std::remainder(wx, 16.0f)), gz = std::fabs(std::remainder(wz, 16.0f));
            const float near = std::min(gx, gz) * floorScale;
            // The line fades out over 1.5 pixels to each side, which keeps it smooth although the
            // grid rarely falls on whole pixels.
            if (near < 1.5f) picture.blend(x, y, line, 1.0f - near / 1.5f);
            // A faint checker of plates between the lines.
            if ((static_cast<int>(std::floor(wx / 16.0f)) + static_cast<int>(std::floor(wz / 16.0f))) % 2 == 0) {
                // floor, rather than a plain cast, keeps the plates even across 0. An odd negative
                // sum leaves -1, which also differs from 0, so the pattern holds there too.
                picture.blend(x, y, Colour::hex(0x223046), 0.5f);
            }
        }
    }
    // Lane lines round the outline.
    for (float inset : {5.0f, 8.0f}) {
        // Taking the absolute distance less 2 turns the outline into a band 4 pixels wide. The two
        // bands lie 3 units, about 13 pixels, apart.
        ShapePainter::fill(picture, [inset](float x, float y) { return std::fabs(trackDistance(x, y, inset)) - 2.0f; },
                           palette::orange.withAlpha(0.8f));
    }
    // The centre circle and the middle line.
    const float cx = floorPx(0), cy = floorPy(0);
    ShapePainter::fill(picture, ShapePainter::outline(ShapePainter::circle(cx, cy, 42.0f * floorScale), 5.0f),
                       palette::orange);
    ShapePainter::fill(picture, [cx, cy](float x, float y) {
        // The larger of the two distances is the overlap of a 6-pixel-wide column and a strip
        // reaching 56 units up and down.
        return std::max(std::fabs(x - cx) - 3.0f, std::fabs(y - cy) - 56.0f * floorScale);
    }, palette::orange.withAlpha(0.7f));
    // The tournament's shield in the middle.
    const float shieldHalf = 15.0f * floorScale;
    const Distance shield = ShapePainter::shield(cx, cy - 17.0f * floorScale, shieldHalf, 34.0f * floorScale);
    // Covers the middle line behind the emblem, so it has to come after the line and before the
    // shield.
    ShapePainter::fill(picture, ShapePainter::circle(cx, cy, 24.0f * floorScale), Colour::hex(0x141428));
    ShapePainter::fill(picture, shield, palette::hudRed);
    ShapePainter::fill(picture, ShapePainter::outline(shield, 6.0f), palette::gold);
    const Distance visor = ShapePainter::roundedBox(cx, cy - 4.0f * floorScale, 9.0f * floorScale, 2.2f * floorScale, 8.0f);
    ShapePainter::fill(picture, visor, Colour::hex(0xffe8c8));
    TextStyle name;
    name.capHeight = 5.0f * floorScale;
    name.tracking = 0.3f;
    name.top = name.bottom = Colour::hex(0xffe8c8);
    // 31 units from the centre lies between the dark disc, which ends at 24, and the circle at 42.
    text.paintCentred(picture, "HALVANE", cx, cy + 31.0f * floorScale, name);
    return picture;
}

Picture ArenaPainter::banner() const {
    Picture picture(1024, 64, Colour::hex(0x7a1410));
    for (int x = 0; x < picture.width(); ++x) {
        for (int y : {3, 4, 59, 60}) picture.at(x, y) = palette::gold;
    }
    TextStyle style;
    style.capHeight = 30.0f;
    style.tracking = 0.25f;
    style.top = Colour::hex(0xffe8c8);
    style.bottom = palette::gold;
    // Each text is centred in its half of the banner. 380 pixels around 256 span 66 to 446, clear
    // of the shields at 0 and 512.
    style.maxWidth = 380.0f;
    text.paintCentred(picture, "HALVANE", 256.0f, 32.0f, style);
    text.paintCentred(picture, "ROBOT TOURNAMENT", 768.0f, 32.0f, style);
    // Shields between the words; the one at the edges is split across the seam.
    for (float x : {0.0f, 512.0f, 1024.0f}) {
        // The shields at 0 and 1024 each show one half, and the halves join when the banner
        // repeats.
        const Distance shield = ShapePainter::shield(x, 12.0f, 16.0f, 40.0f);
        ShapePainter::fill(picture, shield, Colour::hex(0x141428));
        ShapePainter::fill(picture, ShapePainter::outline(shield, 3.0f), palette::gold);
    }
    return picture;
}

void ArenaPainter::plates(Picture& picture, const Colour& base, int panels) {
    const int size = picture.width();
    // panels must divide the width evenly, or a cut-off row and column of plates remains at the
    // far edges. The width also serves as the height, so the picture has to be square.
    const int pitch = size / panels;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Each plate a touch lighter at the top, seams dark.
            const int px = x % pitch, py = y % pitch;
            const float shade = 1.05f - 0.12f * static_cast<float>(py) / static_cast<float>(pitch);
            picture.at(x, y) = base.scaled(shade);
            // Only the left and top edges are darkened; the next plate, or the next repeat of the
            // picture, supplies the other two.
            if (px < 2 || py < 2) picture.at(x, y) = base.scaled(0.45f);
        }
    }
    for (int py = 0; py < panels; ++py) {
        for (int px = 0; px < panels; ++px) {
            for (float fx : {0.12f, 0.88f}) {
                for (float fy : {0.12f, 0.88f}) {
                    const float cx = (static_cast<float>(px) + fx) * static_cast<float>(pitch);
                    const float cy = (static_cast<float>(py) + fy) * static_cast<float>(pitch);
                    // The region limits the fill to the rivet's surroundings, with 4 pixels
                    // leaving room around a radius of 2.2. scaled does not clamp, so a base
                    // channel above about 0.71 would pass 1 here.
                    ShapePainter::fill(picture, ShapePainter::circle(cx, cy, 2.2f), base.scaled(1.4f),
                                       Region::around(cx, cy, 4));
                }
            }
        }
    }
}

Picture ArenaPainter::tankPlates() {
    Picture picture(256, 256);
    plates(picture, Colour::hex(0x4a6a8a), 4);
    // A red stripe across the middle plates.
    for (int y = 120; y < 136; ++y) {
        for (int x = 0; x < 256; ++x) picture.blend(x, y, palette::hudRed, 0.8f);
    }
    return picture;
}

Picture ArenaPainter::framePanels() {
    Picture picture(256, 256);
    plates(picture, Colour::hex(0x6d86a3), 2);
    return picture;
}

Picture ArenaPainter::treads() {
    Picture picture(128, 128, Colour::hex(0x26282e));
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Four links of 32 columns fill the width exactly, so the picture repeats. Columns 0
            // to 19 are the raised link, 20 to 23 the dark gap, and 24 to 31 keep the background.
            const int link = x % 32;
            if (link < 20) picture.at(x, y) = Colour::hex(0x4a4d55).scaled(0.8f + 0.2f * static_cast<float>(link) / 20.0f);
            if (link >= 20 && link < 24) picture.at(x, y) = Colour::hex(0x111216);
        }
    }
    return picture;
}

Picture ArenaPainter::wheel() {
    Picture picture(128, 128, Colour::hex(0x202228));
    ShapePainter::fill(picture, ShapePainter::circle(64, 64, 56), Colour::hex(0x3a3d45));
    for (int spoke = 0; spoke < 6; ++spoke) {
        const float a = std::numbers::pi_v<float> * static_cast<float>(spoke) / 3.0f;
        const float dx = std::cos(a), dy = std::sin(a);
        ShapePainter::fill(picture, [dx, dy](float x, float y) {
            // along and across are the pixel's position measured in the spoke's own direction. The
            // spoke is the part with across below 5 and along between 0 and 44; cutting it at 0
            // keeps it from running out the opposite side.
            const float along = (x - 64) * dx + (y - 64) * dy;
            const float across = std::fabs(-(x - 64) * dy + (y - 64) * dx);
            return std::max(across - 5.0f, std::max(-along, along - 44.0f));
        }, palette::orange);
    }
    // Painted last to hide where the spokes meet.
    ShapePainter::fill(picture, ShapePainter::circle(64, 64, 14), palette::gold);
    return picture;
}

Picture ArenaPainter::balloonSkin() {
    Picture picture(512, 256);
    const Colour body = Colour::hex(0x5b2a86), band = Colour::hex(0xf28c28), seam = Colour::hex(0x2a1440);
    for (int y = 0; y < 256; ++y) {
        // Divided by 255 so the last row reaches exactly 1, the tail. The columns divide by 512
        // instead, because column 512 would be column 0 again.
        const float along = static_cast<float>(y) / 255.0f;
        for (int x = 0; x < 512; ++x) {
            const float around = static_cast<float>(x) / 512.0f;
            Colour c = body;
            if (std::fabs(along - 0.18f) < 0.035f || std::fabs(along - 0.82f) < 0.035f) c = band;
            if (along < 0.06f || along > 0.94f) c = Colour::hex(0x2e3440);
            // Later tests override earlier ones: seams run over the end caps and the bands.
            if (x % 32 < 2) c = seam;
            // Lit from above: u = 0.75 is the top of the envelope.
            const float light = 0.62f + 0.38f * std::max(0.0f, -std::sin(2 * std::numbers::pi_v<float> * around));
            picture.at(x, y) = c.scaled(light);
        }
    }
    return picture;
}
