// SnareDrum: two falling tones for the shell and high-passed noise for the
// wires.
#pragma once

#include "forge/music/Sound.h"
#include "forge/music/SvFilter.h"
#include "forge/music/VoiceSettings.h"
#include "forge/music/WhiteNoise.h"

#include <cstdint>

class SnareDrum : public Sound {
public:
    SnareDrum(const VoiceSettings& settings, float velocity, uint32_t seed);

    void render(float* left, float* right, int frames) override;
    bool finished() const override { return frame >= length; }

private:
    WhiteNoise noise;
    SvFilter wires;
    float pitch;
    float decay;
    float velocity;
    float phase1 = 0.0f;
    float phase2 = 0.0f;
    long frame = 0;
    long length;
};
