/*
 * Builds a note from one to seven saws and adds it to the caller's stereo buffers. Pitch, saw
 * count and envelope are fixed at construction, while cutoff, resonance, envmod and sub are read
 * from the voice's settings during rendering, so those settings must outlive the note. One
 * envelope drives both loudness and filter.
 */
#include "forge/music/ToneNote.h"

#include "forge/music/SampleRate.h"
#include "forge/music/WhiteNoise.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int controlInterval = 16;  // frames between filter updates

float noteFrequency(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

}  // namespace

ToneNote::ToneNote(const VoiceSettings& settings, int midi, float velocity, long gateFrames, uint32_t seed)
    : settings(settings),
      envelope(settings.attack, settings.decay, settings.sustain, settings.release, sampleRate, gateFrames),
      subIncrement(noteFrequency(static_cast<float>(midi)) * 0.5f / sampleRate) {
    // Rounds to the nearest whole saw, as a ramp can leave a fraction here.
    int count = std::clamp(static_cast<int>(settings.unison + 0.5f), 1, 7);
    WhiteNoise phases(seed);
    for (int i = 0; i < count; ++i) {
        // Spread the saws evenly over the detune range and across the stereo field.
        float spread = count == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(count - 1) * 2.0f - 1.0f;
        SawOscillator saw;
        saw.setFrequency(noteFrequency(static_cast<float>(midi) + spread * settings.detune * 0.5f), sampleRate);
        // Maps the noise from [-1, 1) to a phase in [0, 1), so unison saws do not start as one
        // loud spike.
        saw.setPhase(count == 1 ? 0.0f : phases.next() * 0.5f + 0.5f);
        saws.push_back(saw);
        // The squares of the two gains add up to 1, so each saw has equal power wherever it sits;
        // the outermost ones split 0.8 to 0.2.
        leftGains.push_back(std::sqrt(0.5f - spread * 0.3f));
        rightGains.push_back(std::sqrt(0.5f + spread * 0.3f));
    }
    gain = velocity / std::sqrt(static_cast<float>(count));
}

void ToneNote::updateFilters(float envelopeLevel) {
    // envmod counts octaves: 2 at an envelope level of 0.5 doubles the cutoff.
    float cutoff = settings.cutoff * std::exp2(settings.envmod * envelopeLevel);
    leftFilter.setup(cutoff, settings.resonance, sampleRate);
    rightFilter.setup(cutoff, settings.resonance, sampleRate);
}

void ToneNote::render(float* left, float* right, int frames) {
    const size_t count = saws.size();
    for (int i = 0; i < frames && !envelope.finished(); ++i) {
        float level = envelope.next();
        // The counter starts at 0, so the filters get their coefficients before the first tick.
        if (controlCounter-- == 0) {
            updateFilters(level);
            controlCounter = controlInterval - 1;
        }
        float sumLeft = 0.0f;
        float sumRight = 0.0f;
        for (size_t s = 0; s < count; ++s) {
            float value = saws[s].next();
            sumLeft += value * leftGains[s];
            sumRight += value * rightGains[s];
        }
        float sub = 0.0f;
        if (settings.sub > 0.0f) {
            sub = settings.sub * std::sin(6.2831853f * subPhase);
            subPhase += subIncrement;
            if (subPhase >= 1.0f) subPhase -= 1.0f;
        }
        float scale = level * gain;
        left[i] += (leftFilter.tick(sumLeft).low + sub) * scale;
        right[i] += (rightFilter.tick(sumRight).low + sub) * scale;
    }
}
