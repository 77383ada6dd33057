// FlagWaves: how the processor-animated flag moves. Three noise fields,
// scrolling along the cloth with the wave time, push every grid point left,
// down and back; a cosine stepper divides the push from 1 at the free end
// (column 0) to nearly 10 at the pole, so the cloth flutters at its end and
// hangs still at the pole. Pure arithmetic on arrays of positions.
#pragma once

#include "CosineStepper.h"
#include "PerlinNoise.h"

#include <vector>

class FlagGrid;

class FlagWaves {
public:
    FlagWaves();

    // For every point (row i, column j) of the grid, with e = j + wave, f = i
    // and d the divisor of column j:
    //   x = x0 - 2 scaleX noiseX(e, f) / d
    //   y = y0 - scaleY (noiseY(e, f) / d + 0.05)
    //   z = z0 - 2 noiseZ(e, f) / d
    // rest and out hold 3 floats per point of the grid. The fields are sampled
    // a grid at a time, so a frame costs no more trigonometry than a row.
    void displace(const FlagGrid& grid, float wave, const float* rest, float* out);

    PerlinNoise& noiseX() { return fieldX; }
    PerlinNoise& noiseY() { return fieldY; }
    PerlinNoise& noiseZ() { return fieldZ; }

private:
    // Sizes the scratch arrays for the grid and fills the sample coordinates
    // and the column divisors (the same for every row).
    void prepare(const FlagGrid& grid, float wave);

    PerlinNoise fieldX;
    PerlinNoise fieldY;
    PerlinNoise fieldZ;
    CosineStepper ramp;
    std::vector<float> alongCloth;
    std::vector<float> upCloth;
    std::vector<float> divisors;
    std::vector<float> pushX;
    std::vector<float> pushY;
    std::vector<float> pushZ;
};
