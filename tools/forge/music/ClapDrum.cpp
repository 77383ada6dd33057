/*
 * Sends noise through a band filter and multiplies it by an envelope that is computed afresh from
 * the time of each frame. The same value is added to both channels, so the clap sits in the
 * centre.
 */
#include "forge/music/ClapDrum.h"

#include "forge/music/SampleRate.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float burstSpacing = 0.011f;  // seconds between the hands
constexpr int bursts = 3;

}  // namespace

ClapDrum::ClapDrum(const VoiceSettings& settings, float velocity, uint32_t seed)
    : noise(seed),
      decay(settings.decay),
      velocity(velocity),
      length(static_cast<long>((burstSpacing * bursts + settings.decay * 1.5f) * sampleRate)) {
    band.setup(settings.pitch, 0.45f, sampleRate);
}

float ClapDrum::envelopeAt(float t) const {
    float level = 0.0f;
    for (int b = 0; b < bursts; ++b) {
        float start = burstSpacing * static_cast<float>(b);
        if (t < start) break;
        // The early bursts drop to about 6% before the next one starts 11 ms later; the last falls
        // to 1% after decay seconds, as exp(-4.6) is about 0.01.
        float fall = b == bursts - 1 ? decay / 4.6f : 0.004f;
        // Taking the maximum instead of the sum keeps overlapping bursts from exceeding 1.
        level = std::max(level, std::exp(-(t - start) / fall));
    }
    return level;
}

void ClapDrum::render(float* left, float* right, int frames) {
    for (int i = 0; i < frames && frame < length; ++i, ++frame) {
        float t = static_cast<float>(frame) / sampleRate;
        float value = band.tick(noise.next()).band * envelopeAt(t) * 1.6f * velocity;
        left[i] += value;
        right[i] += value;
    }
}
