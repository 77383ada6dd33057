// HatCymbal: high-passed noise with a ring of detuned square partials, the
// metallic sheen of a hi-hat; a long decay makes it a crash.
#pragma once

#include "forge/music/Sound.h"
#include "forge/music/SvFilter.h"
#include "forge/music/VoiceSettings.h"
#include "forge/music/WhiteNoise.h"

#include <array>
#include <cstdint>

class HatCymbal : public Sound {
public:
    HatCymbal(const VoiceSettings& settings, float velocity, uint32_t seed);

    void render(float* left, float* right, int frames) override;
    bool finished() const override { return frame >= length; }

private:
    float metal();

    WhiteNoise noise;
    SvFilter leftFilter;
    SvFilter rightFilter;
    std::array<float, 6> phases{};
    std::array<float, 6> increments{};
    float decay;
    float velocity;
    long frame = 0;
    long length;
};
