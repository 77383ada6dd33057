/*
 * Smooth repeatable noise over a plane. An integer hash gives each lattice corner a fixed number,
 * noise2 blends the four corners around a point with cosine weights, and value sums several
 * octaves of that and clamps the result.
 */
#include "PerlinNoise.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

// The cosine blend weight of a fraction 0..1.
float cosineWeight(float fraction) { return static_cast<float>((1.0 - std::cos(fraction * pi)) / 2.0); }

}  // namespace

PerlinNoise::PerlinNoise(float amplitude, float frequency, float persistence, int octaves)
    : amplitude(amplitude), frequency(frequency), persistence(persistence), octaves(octaves), maximum(amplitude) {}

// The amplitude given to the constructor is lost: -2..2 makes it 4.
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
    // A mixed value of 0 gives 1, and larger ones fall linearly, so hashS sets the lower end and
    // must not be zero.
    return static_cast<float>(1.0 - static_cast<double>(mixed) / static_cast<double>(hashS));
}

// The lattice corner is the integer part towards zero, as the cloth's
// coordinates are never negative.
float PerlinNoise::noise2(float x, float y) const {
    const int32_t x0 = static_cast<int32_t>(x);
    const int32_t y0 = static_cast<int32_t>(y);
    const float wx = cosineWeight(x - static_cast<float>(x0));
    const float wy = cosineWeight(y - static_cast<float>(y0));
    // Corners are numbered with 57 to a row: (3, 2) is 117, its right neighbour 118, and the two
    // in the next row 174 and 175.
    const int32_t k = x0 + 57 * y0;
    const float a = hash(k) * (1.0f - wx) + hash(k + 1) * wx;
    const float b = hash(k + 57) * (1.0f - wx) + hash(k + 58) * wx;
    return a * (1.0f - wy) + b * wy;
}

float PerlinNoise::value(float x, float y) const {
    float sum = 0.0f;
    float weight = amplitude;
    float scale = frequency;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * noise2(scale * x, scale * y);
        // With amplitude 0.925, persistence 0.5 and frequency 0.015, the second octave weighs
        // 0.4625 at frequency 0.03.
        weight *= persistence;
        scale *= 2.0f;
    }
    // A sum of 0 becomes 0.5 before clamping.
    return std::min(std::max((sum + 1.0f) / 2.0f, minimum), maximum);
}
