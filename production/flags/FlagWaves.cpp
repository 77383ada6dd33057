/*
 * Samples three noise fields over the whole grid, then subtracts the weakened pushes from the rest
 * positions. displace() calls prepare() first, since the sampling and the final loop read the
 * arrays it sizes and fills.
 */
#include "FlagWaves.h"

#include "FlagGrid.h"

#include <cstddef>

FlagWaves::FlagWaves()
    : fieldX(0.525f, 0.01f, 1.0f, 1), fieldY(0.925f, 0.015f, 0.5f, 2), fieldZ(1.0f, 0.025f, 0.33f, 3) {
    // Also replaces the amplitude of 1 given above by the width of the range, 4.
    fieldZ.setRange(-2.0f, 2.0f);
}

void FlagWaves::prepare(const FlagGrid& grid, float wave) {
    const size_t columns = static_cast<size_t>(grid.getColumns());
    const size_t rows = static_cast<size_t>(grid.getRows());
    alongCloth.resize(columns);
    upCloth.resize(rows);
    divisors.resize(columns);
    pushX.resize(columns * rows);
    pushY.resize(columns * rows);
    pushZ.resize(columns * rows);
    // Restarted on every call, because the stepper keeps counting; with 64 columns the last
    // divisor is about 9.99.
    ramp.start(1.0f, 10.0f, grid.getColumns());
    for (size_t j = 0; j < columns; ++j) {
        // Only this coordinate carries the wave: when it grows by 1, each column samples what its
        // right neighbour did before.
        alongCloth[j] = static_cast<float>(j) + wave;
        divisors[j] = ramp.next();
    }
    for (size_t i = 0; i < rows; ++i) upCloth[i] = static_cast<float>(i);
}

void FlagWaves::displace(const FlagGrid& grid, float wave, const float* rest, float* out) {
    prepare(grid, wave);
    const int columns = grid.getColumns();
    const int rows = grid.getRows();
    fieldX.valueGrid(alongCloth.data(), columns, upCloth.data(), rows, pushX.data());
    fieldY.valueGrid(alongCloth.data(), columns, upCloth.data(), rows, pushY.data());
    fieldZ.valueGrid(alongCloth.data(), columns, upCloth.data(), rows, pushZ.data());
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            const float d = divisors[j];
            const int p = grid.index(i, j);
            const int v = 3 * p;
            out[v] = rest[v] - 2.0f * FlagGrid::scaleX * pushX[p] / d;
            // The 0.05 is not divided, so the whole cloth, pole side included, hangs 0.4 units
            // lower.
            out[v + 1] = rest[v + 1] - FlagGrid::scaleY * (pushY[p] / d + 0.05f);
            out[v + 2] = rest[v + 2] - 2.0f * pushZ[p] / d;
        }
    }
}
