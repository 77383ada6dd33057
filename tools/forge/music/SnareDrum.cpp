/*
 * Adds two sine tones and filtered noise, each part under its own exponential decay, to both
 * channels alike. Phases, filter and frame count persist between render() calls, so one hit can
 * span several blocks.
 */
#include "forge/music/SnareDrum.h"

#include "forge/music/SampleRate.h"

#include <cmath>

// The length is 1.5 times the decay. By then the rattle's envelope has fallen to exp(-6.9), about
// 0.001, so little is cut off.
SnareDrum::SnareDrum(const VoiceSettings& settings, float velocity, uint32_t seed)
    : noise(seed),
      pitch(settings.pitch),
      decay(settings.decay),
      velocity(velocity),
      length(static_cast<long>(settings.decay * 1.5f * sampleRate)) {
    wires.setup(1800.0f, 0.1f, sampleRate);
}

void SnareDrum::render(float* left, float* right, int frames) {
    for (int i = 0; i < frames && frame < length; ++i, ++frame) {
        float t = static_cast<float>(frame) / sampleRate;
        // Both tones start at 1.4 times their pitch and settle within a few hundredths of a
        // second.
        float bend = 1.0f + 0.4f * std::exp(-t / 0.01f);
        phase1 += pitch * bend / sampleRate;
        phase2 += pitch * 1.78f * bend / sampleRate;
        // Keeping only the fraction holds the phase between 0 and 1, so float precision does not
        // fade as the hit goes on.
        phase1 -= std::floor(phase1);
        phase2 -= std::floor(phase2);
        float shell = (std::sin(6.2831853f * phase1) + 0.6f * std::sin(6.2831853f * phase2)) * std::exp(-t / 0.05f);
        float rattle = wires.tick(noise.next()).high * std::exp(-4.6f * t / decay);
        float value = (0.45f * shell + 0.8f * rattle) * velocity;
        left[i] += value;
        right[i] += value;
    }
}
