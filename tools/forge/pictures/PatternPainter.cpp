/*
 * Computes grey textures and a table of weights directly from formulas, pixel by pixel. The random
 * ones draw on a noise field with a fixed seed, so each run gives the same picture.
 */
#include "forge/pictures/PatternPainter.h"

#include "forge/pictures/NoiseField.h"

#include <cmath>

namespace {

Colour grey(float value) {
    return {value, value, value, 1.0f};
}

}  // namespace

Picture PatternPainter::noise() {
    NoiseField field(0x7e1e5u);
    Picture picture(256, 256);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) picture.at(x, y) = grey(field.hash(x, y));
    }
    return picture;
}

Picture PatternPainter::stripes() {
    NoiseField field(0x57a1fu);
    Picture picture(256, 256);
    for (int y = 0; y < picture.height(); ++y) {
        float v = static_cast<float>(y);
        // Broad rolling bands, with a few thin bright scan lines on top.
        float bands = field.fractal(0.5f, v / 32.0f, 3, 8);
        float line = field.hash(7, y) > 0.93f ? 0.6f : 0.0f;
        // Squaring the bands darkens their middle tones. The sum can reach 1.35 where a scan line
        // crosses a bright band, hence the limit.
        float value = std::fmin(1.0f, 0.15f + 0.6f * bands * bands + line);
        for (int x = 0; x < picture.width(); ++x) picture.at(x, y) = grey(value);
    }
    return picture;
}

Picture PatternPainter::blurKernel() {
    Picture picture(kernelWidth, 1);
    for (int x = 0; x < kernelWidth; ++x) {
        float offset = (static_cast<float>(x) + 0.5f) / kernelWidth * 2.0f - 1.0f;
        // The weights are not scaled to sum to 1. They run from about 0.05 at the ends to 0.997 at
        // the two middle texels, 15 and 16.
        float weight = std::exp(-offset * offset / (2.0f * kernelSigma * kernelSigma));
        picture.at(x, 0) = {weight, weight, weight, weight};
    }
    return picture;
}

Picture PatternPainter::table() {
    const int size = 256;
    const float tau = 6.2831853f;
    Picture picture(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Whole periods across the picture keep every term seamless.
            float u = static_cast<float>(x) / size * tau;
            float v = static_cast<float>(y) / size * tau;
            float value = std::sin(3.0f * u) + std::sin(2.0f * v) + std::sin(2.0f * u + 3.0f * v) +
                          std::sin(5.0f * std::sin(u) + 4.0f * std::cos(v));
            // Four sines sum to between -4 and 4, so the factor 0.125 and the offset 0.5 bring the
            // result into 0 to 1.
            picture.at(x, y) = grey(0.5f + 0.125f * value);
        }
    }
    return picture;
}
