/*
 * Folds rand() by modulo, so 32768 gives 0, and scales the result between two floats.
 */
#include "core/Random.h"

#include <cstdlib>

namespace {

constexpr int randomLimit = 32767;

}  // namespace

int runtimeRand() { return std::rand() % (randomLimit + 1); }

float randomBetween(float a, float b) {
    return a + (b - a) * (static_cast<float>(runtimeRand()) / static_cast<float>(randomLimit));
}
