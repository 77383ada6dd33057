/*
 * Turns rest positions into waved ones: each row restarts the cosine ramp, and each column then
 * takes exactly one divisor from it and samples the three noise fields at the same point.
 */
#include "FlagWaves.h"

#include "FlagGrid.h"

FlagWaves::FlagWaves() : fieldX(0.525f, 0.01f, 1.0f, 1), fieldY(0.925f, 0.015f, 0.5f, 2), fieldZ(1.0f, 0.025f, 0.33f, 3) {
    // Also replaces the amplitude of 1.0 given above with the width of the range, 4.
    fieldZ.setRange(-2.0f, 2.0f);
}

void FlagWaves::startRow(int columns) { ramp.start(1.0f, 10.0f, columns); }

void FlagWaves::displace(const FlagGrid& grid, float wave, const float* rest, float* out) {
    const int columns = grid.getColumns();
    for (int i = 0; i < grid.getRows(); ++i) {
        startRow(columns);
        const float f = static_cast<float>(i);
        for (int j = 0; j < columns; ++j) {
            const float d = nextDivisor();
            const float e = static_cast<float>(j) + wave;
            // Three floats per point: point 5 starts at float 15.
            const int v = 3 * grid.index(i, j);
            out[v] = rest[v] - 2.0f * FlagGrid::scaleX * fieldX.value(e, f) / d;
            out[v + 1] = rest[v + 1] - FlagGrid::scaleY * (fieldY.value(e, f) / d + 0.05f);
            out[v + 2] = rest[v + 2] - 2.0f * fieldZ.value(e, f) / d;
        }
    }
}
