// ClapDrum: band-passed noise in three quick bursts and a short tail, like a
// few hands that do not quite hit together.
#pragma once

#include "forge/music/Sound.h"
#include "forge/music/SvFilter.h"
#include "forge/music/VoiceSettings.h"
#include "forge/music/WhiteNoise.h"

#include <cstdint>

class ClapDrum : public Sound {
public:
    ClapDrum(const VoiceSettings& settings, float velocity, uint32_t seed);

    void render(float* left, float* right, int frames) override;
    bool finished() const override { return frame >= length; }

private:
    float envelopeAt(float t) const;

    WhiteNoise noise;
    SvFilter band;
    float decay;
    float velocity;
    long frame = 0;
    long length;
};
