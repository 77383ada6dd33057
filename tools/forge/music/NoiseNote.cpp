/*
 * Runs one noise source and one filter per channel under a shared envelope, which drives both the
 * loudness and the filter cutoff.
 */
#include "forge/music/NoiseNote.h"

#include "forge/music/SampleRate.h"

#include <cmath>

// The note keeps a reference to settings, so they must outlive it. The right seed never equals the
// left one: seed 0, for example, gives 1.
NoiseNote::NoiseNote(const VoiceSettings& settings, float velocity, long gateFrames, uint32_t seed)
    : settings(settings),
      envelope(settings.attack, settings.decay, settings.sustain, settings.release, sampleRate, gateFrames),
      leftNoise(seed),
      rightNoise(seed * 2654435761u + 1u),
      velocity(velocity) {}

void NoiseNote::render(float* left, float* right, int frames) {
    for (int i = 0; i < frames && !envelope.finished(); ++i) {
        float level = envelope.next() * velocity;
        // Recomputes the filters on the first frame and then every 16 frames, as the counter runs
        // from 15 down to 0.
        if (controlCounter-- == 0) {
            // envmod counts octaves: a value of 2 at full level quadruples the cutoff.
            float cutoff = settings.cutoff * std::exp2(settings.envmod * envelope.value());
            leftFilter.setup(cutoff, settings.resonance, sampleRate);
            rightFilter.setup(cutoff, settings.resonance, sampleRate);
            controlCounter = 15;
        }
        left[i] += leftFilter.tick(leftNoise.next()).band * level;
        right[i] += rightFilter.tick(rightNoise.next()).band * level;
    }
}
