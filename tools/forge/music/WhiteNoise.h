// WhiteNoise: a seeded xorshift generator, so every noise in the song is
// the same on every render.
#pragma once

#include <cstdint>

class WhiteNoise {
public:
    explicit WhiteNoise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}

    // Uniform in [-1, 1).
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    uint32_t state;
};
