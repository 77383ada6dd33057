// FlagWaves: how the processor-animated flag moves. Three noise fields,
// scrolling along the cloth with the wave time, push every grid point left,
// down and back; a cosine stepper divides the push from 1 at the free end
// (column 0) to nearly 10 at the pole, so the cloth flutters at its end and
// hangs still at the pole. Pure arithmetic on arrays of positions.
#pragma once

#include "CosineStepper.h"
#include "PerlinNoise.h"

class FlagGrid;

class FlagWaves {
public:
    FlagWaves();

    // For every point (row i, column j) of the grid, with e = j + wave, f = i
    // and d the divisor of column j:
    //   x = x0 - 2 scaleX noiseX(e, f) / d
    //   y = y0 - scaleY (noiseY(e, f) / d + 0.05)
    //   z = z0 - 2 noiseZ(e, f) / d
    // rest and out hold 3 floats per point of the grid.
    void displace(const FlagGrid& grid, float wave, const float* rest, float* out);

    // The divisor of every column in turn, from the free end to the pole.
    void startRow(int columns);
    float nextDivisor() { return ramp.next(); }

    PerlinNoise& noiseX() { return fieldX; }
    PerlinNoise& noiseY() { return fieldY; }
    PerlinNoise& noiseZ() { return fieldZ; }

private:
    PerlinNoise fieldX;
    PerlinNoise fieldY;
    PerlinNoise fieldZ;
    CosineStepper ramp;
};
