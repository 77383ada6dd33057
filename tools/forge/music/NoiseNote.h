// NoiseNote: filtered stereo noise shaped by an envelope; with a rising
// cutoff ramp it is the riser of the builds.
#pragma once

#include "forge/music/Envelope.h"
#include "forge/music/Sound.h"
#include "forge/music/SvFilter.h"
#include "forge/music/VoiceSettings.h"
#include "forge/music/WhiteNoise.h"

#include <cstdint>

class NoiseNote : public Sound {
public:
    NoiseNote(const VoiceSettings& settings, float velocity, long gateFrames, uint32_t seed);

    void render(float* left, float* right, int frames) override;
    bool finished() const override { return envelope.finished(); }

private:
    const VoiceSettings& settings;
    Envelope envelope;
    WhiteNoise leftNoise;
    WhiteNoise rightNoise;
    SvFilter leftFilter;
    SvFilter rightFilter;
    float velocity;
    int controlCounter = 0;
};
