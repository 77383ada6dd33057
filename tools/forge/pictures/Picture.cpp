/*
 * Stores straight, not premultiplied, float colours, which blending, added light and scaled copies
 * change in place. Values are limited only when they are turned into bytes, so colours may pass 1
 * while a picture is being built. Writing encodes the PNG in memory first and then hands the bytes
 * to the file writer.
 */
#include "forge/pictures/Picture.h"

#include "forge/OutputFile.h"

#include <algorithm>
#include <cmath>

#include <stb_image_write.h>

namespace {

uint8_t toByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Appends instead of replacing, so the result is whole however many pieces the encoder
    // delivers.
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

Picture::Picture(int width, int height, Colour fill)
    : w(width), h(height), pixels(static_cast<size_t>(width) * height, fill) {}

void Picture::blend(int x, int y, const Colour& colour, float coverage) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    Colour& pixel = at(x, y);
    float alpha = std::clamp(colour.a * coverage, 0.0f, 1.0f);
    float outAlpha = alpha + pixel.a * (1.0f - alpha);
    // Nothing covers this pixel before or after, and going on would divide by zero.
    if (outAlpha <= 0.0f) return;
    // Each colour is weighted by its own alpha and divided by the total. Half-covering red over a
    // fully transparent pixel gives pure red with alpha 0.5, with no trace of the hidden colour.
    auto channel = [&](float src, float dst) { return (src * alpha + dst * pixel.a * (1.0f - alpha)) / outAlpha; };
    // The right side is computed in full before the assignment, so the channels all see the old
    // alpha.
    pixel = {channel(colour.r, pixel.r), channel(colour.g, pixel.g), channel(colour.b, pixel.b), outAlpha};
}

void Picture::addLight(int x, int y, const Colour& colour, float amount) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    Colour& pixel = at(x, y);
    pixel.r += colour.r * amount;
    pixel.g += colour.g * amount;
    pixel.b += colour.b * amount;
    // Alpha grows too, so that light stays visible on transparent ground.
    pixel.a = std::min(1.0f, pixel.a + amount);
}

std::vector<uint8_t> Picture::bytes(bool withAlpha) const {
    std::vector<uint8_t> out;
    out.reserve(pixels.size() * (withAlpha ? 4 : 3));
    for (const Colour& pixel : pixels) {
        out.push_back(toByte(pixel.r));
        out.push_back(toByte(pixel.g));
        out.push_back(toByte(pixel.b));
        if (withAlpha) out.push_back(toByte(pixel.a));
    }
    return out;
}

bool Picture::writePng(const std::string& path, bool withAlpha, std::string& error) const {
    std::vector<uint8_t> raw = bytes(withAlpha);
    int channels = withAlpha ? 4 : 3;
    std::vector<uint8_t> png;
    // The last argument is the row stride: rows follow each other without padding.
    if (!stbi_write_png_to_func(appendBytes, &png, w, h, channels, raw.data(), w * channels)) {
        error = path + ": encoding the picture failed";
        return false;
    }
    return OutputFile::write(path, png, error);
}

void Picture::placeScaled(const Picture& source, int x, int y, int width, int height) {
    for (int row = 0; row < height; ++row) {
        // Maps pixel centres to pixel centres. Scaling 2 rows to 4 gives -0.25, 0.25, 0.75 and
        // 1.25, which the clamp turns into 0, 0.25, 0.75 and 1. The source must have at least one
        // pixel.
        const float sy = std::clamp((static_cast<float>(row) + 0.5f) * static_cast<float>(source.h) / height - 0.5f,
                                    0.0f, static_cast<float>(source.h - 1));
        const int y0 = static_cast<int>(sy);
        const int y1 = std::min(y0 + 1, source.h - 1);
        for (int column = 0; column < width; ++column) {
            const float sx = std::clamp(
                (static_cast<float>(column) + 0.5f) * static_cast<float>(source.w) / width - 0.5f, 0.0f,
                static_cast<float>(source.w - 1));
            const int x0 = static_cast<int>(sx);
            const int x1 = std::min(x0 + 1, source.w - 1);
            const Colour top = Colour::mix(source.at(x0, y0), source.at(x1, y0), sx - static_cast<float>(x0));
            const Colour bottom = Colour::mix(source.at(x0, y1), source.at(x1, y1), sx - static_cast<float>(x0));
            const int px = x + column;
            const int py = y + row;
            // Replaces the pixel, alpha included, instead of blending; parts of the rectangle
            // outside the picture are skipped.
            if (px >= 0 && px < w && py >= 0 && py < h) at(px, py) = Colour::mix(top, bottom, sy - static_cast<float>(y0));
        }
    }
}
