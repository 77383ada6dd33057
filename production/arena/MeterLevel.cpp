/*
 * Folds one frame's spectrum into the carried level; from 0, values summing to 6.4 give 3.
 */
#include "MeterLevel.h"

float MeterLevel::step(const float* values) {
    for (int i = 0; i < spectrumSize; ++i) level += values[i];
    level = level / static_cast<float>(spectrumSize) * 30.0f;
    return level;
}
