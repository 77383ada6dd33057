/*
 * Turns a cutoff and a resonance into the coefficients tick() uses, leaving its state alone so the
 * sound carries on unbroken.
 */
#include "forge/music/SvFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void SvFilter::setup(float cutoffHz, float resonance, float sampleRate) {
    // At 0.45 of the sample rate the tangent's argument stays below pi/2, where it would shoot to
    // infinity.
    float cutoff = std::clamp(cutoffHz, 10.0f, sampleRate * 0.45f);
    float g = std::tan(std::numbers::pi_v<float> * cutoff / sampleRate);
    k = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.98f);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}
