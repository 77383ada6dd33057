/*
 * Turns lattice coordinates into repeatable random values by mixing bits, then blends and layers
 * them into smooth noise. The seed is the only state, so equal seeds and coordinates give equal
 * results in any order of calls.
 */
#include "forge/pictures/NoiseField.h"

#include <cmath>

namespace {

float fade(float t) {
    // The slope is zero at 0 and 1, so neighbouring cells join without a visible crease.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

int wrap(int value, int period) {
    if (period <= 0) return value;
    int r = value % period;
    // The remainder of a negative value is negative in C++: -1 with period 8 gives -1, which
    // becomes 7.
    return r < 0 ? r + period : r;
}

}  // namespace

float NoiseField::hash(int x, int y) const {
    uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x8da6b343u) ^ (static_cast<uint32_t>(y) * 0xd8163841u);
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    // Keeping 24 bits lets a float hold the value exactly, so the result never rounds up to 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

float NoiseField::smooth(float x, float y, int period) const {
    float fx = std::floor(x);
    float fy = std::floor(y);
    int x0 = static_cast<int>(fx);
    int y0 = static_cast<int>(fy);
    float u = fade(x - fx);
    float v = fade(y - fy);
    float a = hash(wrap(x0, period), wrap(y0, period));
    float b = hash(wrap(x0 + 1, period), wrap(y0, period));
    float c = hash(wrap(x0, period), wrap(y0 + 1, period));
    float d = hash(wrap(x0 + 1, period), wrap(y0 + 1, period));
    return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

float NoiseField::fractal(float x, float y, int octaves, int period) const {
    float sum = 0.0f;
    float weight = 0.5f;
    float total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += smooth(x, y, period) * weight;
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        // The period doubles with the coordinates, so each octave still repeats over the caller's
        // original period; zero stays zero.
        period *= 2;
        weight *= 0.5f;
    }
    // Dividing by the summed weights, 0.875 for three octaves, restores the full range. At least
    // one octave is needed, or this divides zero by zero.
    return sum / total;
}
