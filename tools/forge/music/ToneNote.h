// ToneNote: a note (or one note of a chord) of a saw voice: detuned unison
// saws spread across the stereo field, an optional sub sine, and a low-pass
// filter that the envelope opens. The filter follows the voice's cutoff, so
// ramps sweep notes that are already sounding.
#pragma once

#include "forge/music/Envelope.h"
#include "forge/music/SawOscillator.h"
#include "forge/music/Sound.h"
#include "forge/music/SvFilter.h"
#include "forge/music/VoiceSettings.h"

#include <cstdint>
#include <vector>

class ToneNote : public Sound {
public:
    ToneNote(const VoiceSettings& settings, int midi, float velocity, long gateFrames, uint32_t seed);

    void render(float* left, float* right, int frames) override;
    bool finished() const override { return envelope.finished(); }

private:
    void updateFilters(float envelopeLevel);

    const VoiceSettings& settings;
    std::vector<SawOscillator> saws;
    std::vector<float> leftGains;
    std::vector<float> rightGains;
    Envelope envelope;
    SvFilter leftFilter;
    SvFilter rightFilter;
    float subPhase = 0.0f;
    float subIncrement;
    float gain;
    int controlCounter = 0;
};
