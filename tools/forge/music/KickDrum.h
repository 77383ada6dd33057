// KickDrum: a sine whose pitch falls from a knock to the voice's pitch, with
// a short click on top and a little saturation for punch.
#pragma once

#include "forge/music/Sound.h"
#include "forge/music/VoiceSettings.h"
#include "forge/music/WhiteNoise.h"

#include <cstdint>

class KickDrum : public Sound {
public:
    KickDrum(const VoiceSettings& settings, float velocity, uint32_t seed);

    void render(float* left, float* right, int frames) override;
    bool finished() const override { return frame >= length; }

private:
    WhiteNoise click;
    float basePitch;
    float decay;
    float velocity;
    float phase = 0.0f;
    long frame = 0;
    long length;
};
