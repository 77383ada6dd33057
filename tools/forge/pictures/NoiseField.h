// NoiseField: seeded value noise (smooth random hills) and hashed white
// noise for the procedural pictures. Optionally periodic, for textures that
// repeat without a seam.
#pragma once

#include <cstdint>

class NoiseField {
public:
    explicit NoiseField(uint32_t seed) : seed(seed) {}

    // A fixed random value in [0, 1) for a lattice point.
    float hash(int x, int y) const;
    // Smooth noise in [0, 1); with period > 0 it repeats every period units in x and y.
    float smooth(float x, float y, int period = 0) const;
    // Sum of octaves of smooth noise, each twice as fine and half as strong; in [0, 1).
    float fractal(float x, float y, int octaves, int period = 0) const;

private:
    uint32_t seed;
};
