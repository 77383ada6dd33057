// SnareDrum: two falling tones for the shell and high-passed noise for the
// wires.
#pragma once

#include "forge/Sound.h"
#include "forge/SvFilter.h"
#include "forge/VoiceSettings.h"
#include "forge/WhiteNoise.h"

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
