/*
 * Mixes noise with six square waves and passes the sum through one high-pass per channel, under a
 * common exponential decay.
 */
#include "forge/music/HatCymbal.h"

#include "forge/music/SampleRate.h"

#include <cmath>

namespace {

// Inharmonic ratios in the manner of the classic drum machines' cymbals.
constexpr std::array<float, 6> partials = {205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};

}  // namespace

// The sound stops after 1.5 times the decay, where the level has dropped to exp(-6.9), about
// 0.001.
HatCymbal::HatCymbal(const VoiceSettings& settings, float velocity, uint32_t seed)
    : noise(seed),
      decay(settings.decay),
      velocity(velocity),
      length(static_cast<long>(settings.decay * 1.5f * sampleRate)) {
    leftFilter.setup(settings.pitch, 0.2f, sampleRate);
    // A corner 5% higher on the right makes the two sides differ slightly.
    rightFilter.setup(settings.pitch * 1.05f, 0.2f, sampleRate);
    // Cycles per sample, two octaves above the table: 205.3 becomes 821.2 Hz.
    for (size_t p = 0; p < partials.size(); ++p) increments[p] = partials[p] * 4.0f / sampleRate;
}

// Each square adds +1 or -1, so dividing by six keeps the result within -1..1. It advances the
// phases and must run once per frame.
float HatCymbal::metal() {
    float sum = 0.0f;
    for (size_t p = 0; p < phases.size(); ++p) {
        phases[p] += increments[p];
        if (phases[p] >= 1.0f) phases[p] -= 1.0f;
        sum += phases[p] < 0.5f ? 1.0f : -1.0f;
    }
    return sum / 6.0f;
}

void HatCymbal::render(float* left, float* right, int frames) {
    for (int i = 0; i < frames && frame < length; ++i, ++frame) {
        float t = static_cast<float>(frame) / sampleRate;
        float level = std::exp(-4.6f * t / decay) * velocity;
        float ring = metal() * 0.5f;
        // Both sides share the ring but draw separate noise values.
        left[i] += leftFilter.tick(noise.next() + ring).high * level;
        right[i] += rightFilter.tick(noise.next() + ring).high * level;
    }
}
