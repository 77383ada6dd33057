/*
 * Evaluates each step from its index, so rounding errors do not add up.
 */
#include "CosineStepper.h"

#include <cmath>
#include <numbers>

void CosineStepper::start(float first, float last, int count) {
    from = first;
    to = last;
    steps = count;
    step = 0;
}

float CosineStepper::next() {
    // With 4 steps t is 0, 0.146, 0.5, 0.854; only a fifth call would reach the end value.
    const double t = (1.0 - std::cos(step * std::numbers::pi / steps)) / 2.0;
    ++step;
    return static_cast<float>(from * (1.0 - t) + to * t);
}
