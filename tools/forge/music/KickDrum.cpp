/*
 * Adds a decaying sine and a very short noise click, then saturates the sum and writes it equally
 * to both channels.
 */
#include "forge/music/KickDrum.h"

#include "forge/music/SampleRate.h"

#include <cmath>

KickDrum::KickDrum(const VoiceSettings& settings, float velocity, uint32_t seed)
    : click(seed),
      basePitch(settings.pitch),
      decay(settings.decay),
      velocity(velocity),
      length(static_cast<long>(settings.decay * 2.0f * sampleRate)) {}

void KickDrum::render(float* left, float* right, int frames) {
    const float drive = 1.8f;
    // Undoes the level change of the saturation: an input of 1 comes out as 1 again.
    const float normalise = 1.0f / std::tanh(drive);
    for (int i = 0; i < frames && frame < length; ++i, ++frame) {
        float t = static_cast<float>(frame) / sampleRate;
        // Starts at 3.6 times the base pitch: a 50 Hz voice begins at 180 Hz and is near 98 Hz
        // after 30 ms.
        float pitch = basePitch * (1.0f + 2.6f * std::exp(-t / 0.03f));
        // Accumulating the phase keeps the sine continuous while the pitch changes.
        phase += pitch / sampleRate;
        if (phase >= 1.0f) phase -= 1.0f;
        float body = std::sin(6.2831853f * phase) * std::exp(-3.0f * t / decay);
        float knock = click.next() * std::exp(-t / 0.0015f) * 0.25f;
        float value = std::tanh(drive * (body + knock)) * normalise * velocity;
        left[i] += value;
        right[i] += value;
    }
}
