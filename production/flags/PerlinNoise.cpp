#include "PerlinNoise.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <numbers>

namespace {

// The largest float below 2^31: corners up to it, and the corner after them,
// are 32-bit integers.
constexpr float latticeReach = 2147483520.0f;

// The cosine blend weight of a fraction 0..1.
float cosineWeight(float fraction) { return static_cast<float>((1.0 - std::cos(fraction * std::numbers::pi)) / 2.0); }

}  // namespace

PerlinNoise::PerlinNoise(float amplitude, float frequency, float persistence, int octaves)
    : amplitude(amplitude), frequency(frequency), persistence(persistence), octaves(octaves), maximum(amplitude) {}

void PerlinNoise::setRange(float lo, float hi) {
    minimum = lo;
    maximum = hi;
    amplitude = std::fabs(hi - lo);
}

void PerlinNoise::setHash(int32_t p, int32_t q, int32_t r, float s) {
    hashP = p;
    hashQ = q;
    hashR = r;
    hashS = s;
}

// 32-bit integer arithmetic that wraps, done unsigned to keep it defined.
float PerlinNoise::hash(int32_t k) const {
    uint32_t n = static_cast<uint32_t>(k);
    n = (n << 13) ^ n;
    const uint32_t mixed =
        (n * (n * n * static_cast<uint32_t>(hashP) + static_cast<uint32_t>(hashQ)) + static_cast<uint32_t>(hashR)) &
        0x7fffffffu;
    return static_cast<float>(1.0 - static_cast<double>(mixed) / static_cast<double>(hashS));
}

// The lattice corner is the integer part towards zero, as the cloth's
// coordinates are never negative. A coordinate beyond the 32-bit lattice (a
// wave track gone wild, or not a number) reads the lattice at 0.
PerlinNoise::Axis PerlinNoise::axis(float coordinate) {
    if (!(std::fabs(coordinate) <= latticeReach)) return {0, 0.0f};
    const int32_t corner = static_cast<int32_t>(coordinate);
    return {corner, cosineWeight(coordinate - static_cast<float>(corner))};
}

// k = x + 57 y in 32-bit arithmetic that wraps, done unsigned to keep it defined.
float PerlinNoise::hashAt(int32_t x, int32_t y) const {
    return hash(static_cast<int32_t>(static_cast<uint32_t>(x) + 57u * static_cast<uint32_t>(y)));
}

float PerlinNoise::blend(int32_t x0, float wx, int32_t y0, float wy) const {
    const float a = hashAt(x0, y0) * (1.0f - wx) + hashAt(x0 + 1, y0) * wx;
    const float b = hashAt(x0, y0 + 1) * (1.0f - wx) + hashAt(x0 + 1, y0 + 1) * wx;
    return a * (1.0f - wy) + b * wy;
}

float PerlinNoise::noise2(float x, float y) const {
    const Axis ax = axis(x);
    const Axis ay = axis(y);
    return blend(ax.corner, ax.weight, ay.corner, ay.weight);
}

float PerlinNoise::value(float x, float y) const {
    float sum = 0.0f;
    float weight = amplitude;
    float scale = frequency;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * noise2(scale * x, scale * y);
        weight *= persistence;
        scale *= 2.0f;
    }
    return std::min(std::max((sum + 1.0f) / 2.0f, minimum), maximum);
}

// The same sums as value(), octave by octave over the whole grid. The
// lattice values an octave needs are hashed once into a table when the
// corners lie close together, as they do along a cloth.
void PerlinNoise::valueGrid(const float* xs, int columns, const float* ys, int rows, float* out) const {
    const size_t count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    std::fill(out, out + count, 0.0f);
    std::vector<Axis> across(static_cast<size_t>(columns));
    std::vector<Axis> down(static_cast<size_t>(rows));
    std::vector<float> lattice;
    float weight = amplitude;
    float scale = frequency;
    for (int o = 0; o < octaves; ++o) {
        for (int c = 0; c < columns; ++c) across[c] = axis(scale * xs[c]);
        for (int r = 0; r < rows; ++r) down[r] = axis(scale * ys[r]);
        const auto byCorner = [](const Axis& a, const Axis& b) { return a.corner < b.corner; };
        const auto [xLow, xHigh] = std::minmax_element(across.begin(), across.end(), byCorner);
        const auto [yLow, yHigh] = std::minmax_element(down.begin(), down.end(), byCorner);
        const int64_t width = int64_t(xHigh->corner) - xLow->corner + 2;
        const int64_t height = int64_t(yHigh->corner) - yLow->corner + 2;
        const bool tabled = width <= columns + 1 && height <= rows + 1;
        if (tabled) {
            lattice.resize(static_cast<size_t>(width * height));
            for (int64_t y = 0; y < height; ++y) {
                for (int64_t x = 0; x < width; ++x) {
                    lattice[static_cast<size_t>(y * width + x)] =
                        hashAt(static_cast<int32_t>(xLow->corner + x), static_cast<int32_t>(yLow->corner + y));
                }
            }
        }
        float* cell = out;
        for (int r = 0; r < rows; ++r) {
            const float wy = down[r].weight;
            for (int c = 0; c < columns; ++c, ++cell) {
                const float wx = across[c].weight;
                if (!tabled) {
                    *cell += weight * blend(across[c].corner, wx, down[r].corner, wy);
                    continue;
                }
                const float* corner = &lattice[static_cast<size_t>((down[r].corner - yLow->corner) * width +
                                                                  (across[c].corner - xLow->corner))];
                const float a = corner[0] * (1.0f - wx) + corner[1] * wx;
                const float b = corner[width] * (1.0f - wx) + corner[width + 1] * wx;
                *cell += weight * (a * (1.0f - wy) + b * wy);
            }
        }
        weight *= persistence;
        scale *= 2.0f;
    }
    for (size_t i = 0; i < count; ++i) out[i] = std::min(std::max((out[i] + 1.0f) / 2.0f, minimum), maximum);
}
